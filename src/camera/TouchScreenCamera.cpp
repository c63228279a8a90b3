#include "camera/TouchScreenCamera.hpp"

void TouchScreenCamera::ZoomIntoModel() {}

void TouchScreenCamera::FailCameraDrive() {}
