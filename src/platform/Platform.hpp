// The game platform: the one header a game file includes.
#pragma once

#include "Backend.hpp"
#include "Files.hpp"
#include "Input.hpp"
#include "Log.hpp"
#include "Math.hpp"
#include "Object.hpp"
#include "Physics.hpp"
#include "Routine.hpp"
#include "World.hpp"
#if __has_include("Presentation.hpp")
#include "Presentation.hpp"
#endif
