// What the player sees and hears: rendering, text, the interface toolkit and audio.
#pragma once

#include "render/Draw2D.hpp"
#include "render/Light.hpp"
#include "render/LineRenderer.hpp"
#include "render/Material.hpp"
#include "render/Mesh.hpp"
#include "render/MeshRenderer.hpp"
#include "render/Renderer.hpp"
#include "render/SpriteRenderer.hpp"
#include "render/TextMesh.hpp"
#include "render/Texture.hpp"
#if __has_include("ui/Ui.hpp")
#include "ui/Ui.hpp"
#endif
#if __has_include("audio/Audio.hpp")
#include "audio/Audio.hpp"
#endif
