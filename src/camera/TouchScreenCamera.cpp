#include "camera/TouchScreenCamera.hpp"

#include <cmath>
#include <cstdlib>

#include "core/Data.hpp"
#include "scoring/Animations.hpp"

namespace {

constexpr float kReferenceDpi = 115.0f;  // the density the speeds are given for
constexpr float kLowestDpi = 50.0f;      // a density reported as 0 (or nonsense) counts as this
constexpr float kLeftStrip = 0.15f;      // a drag in the left 15 % of the screen never moves the camera
constexpr float kDragDistance = 100.0f;  // pixels (|dx| + |dy|) a drag travels before it moves anything
constexpr int kDragWaits = 40;           // ... or frames it lasts
constexpr float kFromRest = 1.9f;        // below this turn speed a drag starts with a fixed step
constexpr float kFirstStep = 1.5f;
constexpr float kWideAspect = 1.3333334f;  // 4:3; wider screens end the opening zoom narrower
constexpr float kWideZoom = -25.0f;
constexpr float kNarrowestViewTallest = 125.0f;  // degrees: the tallest view a narrow screen opens up to
constexpr float kOpenFov = 178.0f;
constexpr int kZoomFrames = 60;
constexpr float kFailRise = 10.0f;
constexpr sb::Vector3 kFailPlace{0, 20.92f, -2.35646f};
constexpr float kFailLookUp = -1.3f;
constexpr float kMascotDelay = 0.3f;
constexpr int kEncourage = 1;

// Euler angles read back in [0, 360); the roll test wants a signed angle, so a tiny negative roll (359.99) is
// not taken for a camera that has turned over.
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

}  // namespace

sb::Camera* TouchScreenCamera::Cam() {
  if (!cam) cam = GetComponent<sb::Camera>();
  return cam.get();
}

void TouchScreenCamera::FollowFieldOfView() {
  sb::Camera* c = Cam();
  if (!c || !UIcamera) return;
  if (auto* ui = UIcamera->GetComponent<sb::Camera>()) ui->fieldOfView = c->fieldOfView;
}

void TouchScreenCamera::Start() {
  model = Data::model;
  anchor = Data::cameraAnchor;
  if (Data::infoModel) infoModel = Data::infoModel;
  Cam();
  // Equal finger travel turns equally on every screen: the speeds are per pixel of a 115 dpi screen.
  const float factor = kReferenceDpi / std::max(sb::Screen::dpi(), kLowestDpi);
  for (float* v : {&turnSpeed, &maxTurnSpeed, &tiltSpeed, &maxTiltSpeed, &perspectiveZoomSpeed, &orthoZoomSpeed}) {
    *v *= factor;
    if (sb::Application::platform() == sb::RuntimePlatform::IPhonePlayer) *v *= 0.5f;
  }
}

void TouchScreenCamera::Update() {
  const int touches = sb::Input::touchCount();
  if (touches == 1) {
    const sb::Touch t = sb::Input::GetTouch(0);
    if (t.phase == sb::TouchPhase::Moved && control &&
        t.position.x > kLeftStrip * static_cast<float>(sb::Screen::width()))
      DelayMovement();
  }
  if (touches == 2 && control) Zoom();
  if (touches == 0) curSpeed = {0, 0};
}

// ---- the gestures

void TouchScreenCamera::DelayMovement() { StartRoutine(DelayMovementRoutine()); }

sb::Routine TouchScreenCamera::DelayMovementRoutine() {
  if (!hasRotated) {
    if (delayMovementRoutineCount > 0) {
      --delayMovementRoutineCount;
      co_return;
    }
    ++delayMovementRoutineCount;
    const sb::Vector2 start = sb::Input::GetTouch(0).position;
    for (int waits = 1;; ++waits) {
      co_await sb::WaitForEndOfFrame{};
      if (sb::Input::touchCount() == 0) {
        --delayMovementRoutineCount;
        co_return;
      }
      const sb::Vector2 p = sb::Input::GetTouch(0).position;
      if (std::abs(p.x - start.x) + std::abs(p.y - start.y) > kDragDistance) {
        --delayMovementRoutineCount;
        break;
      }
      if (waits >= kDragWaits) break;  // a slow drag moves too, and leaves the counter raised
    }
  }
  DelayCubes();
  if (sb::Input::touchCount() > 0) {
    touchDeltaPosition = sb::Input::GetTouch(0).deltaPosition;
    if (dummy) {
      Pan();
      Rotate();
    }
  }
}

void TouchScreenCamera::DelayCubes() { StartRoutine(DelayCubesRoutine()); }

sb::Routine TouchScreenCamera::DelayCubesRoutine() {
  hasRotated = true;
  ++CubeDelayRoutines;
  co_await sb::WaitForSeconds{0.07f};
  for (;;) {
    if (sb::Input::touchCount() > 0) {
      if (CubeDelayRoutines > 1) {
        --CubeDelayRoutines;  // a younger routine carries on
        co_return;
      }
      co_await sb::WaitForSeconds{0.03f};
    } else {
      co_await sb::WaitForSeconds{0.03f};
      // After a failed level the flag stays set: the level takes no more taps; nor while the models move
      // by themselves.
      if (!failed_ && holds_ == 0) hasRotated = false;
      --CubeDelayRoutines;
      co_return;
    }
  }
}

void TouchScreenCamera::Rotate() {
  const float dt = sb::Time::deltaTime();
  const float raw = sb::Mathf::Clamp(-(touchDeltaPosition.x * turnSpeed * dt), -maxTurnSpeed, maxTurnSpeed);
  float step = raw;
  if (deltaControl) {
    const float p = curSpeed.x;
    if (std::abs(p) < kFromRest) {
      // From near rest the turn starts with a fixed step towards the drag, even past it.
      if (raw < 0 && raw < p)
        step = p - kFirstStep;
      else if (raw > 0 && raw > p)
        step = p + kFirstStep;
    } else {
      if (raw < 0 && raw < p)
        step = std::max(raw, p - maxDelta.x);
      else if (raw > 0 && raw > p)
        step = std::min(raw, p + maxDelta.x);
    }
  }
  if (model) model->transform().Rotate(sb::kUp, step, sb::Transform::Space::Self);
  if (!Data::symmetryMode && infoModel) infoModel->transform().Rotate(sb::kUp, step, sb::Transform::Space::Self);
  curSpeed.x = step;
}

void TouchScreenCamera::Pan() {
  if (!yControl || !dummy || !anchor) return;
  const float dt = sb::Time::deltaTime();
  const float raw = -(touchDeltaPosition.y * tiltSpeed * dt);
  // Bounds are applied "below the lower one gives it, else above the upper one gives it" (Mathf::Clamp), which
  // stays defined should a bound ever pass the other.
  float trial = sb::Mathf::Clamp(raw, -maxTiltSpeed, maxTiltSpeed);
  float applied = sb::Mathf::Clamp(raw, -(maxTiltSpeed + 0.5f), maxTiltSpeed + 0.5f);
  if (deltaControl) {
    const float p = curSpeed.y;
    if (trial < 0 && trial < p) {
      const float limit = p - maxDelta.y;
      trial = sb::Mathf::Clamp(trial, limit, 0);
      applied = sb::Mathf::Clamp(applied, limit, 0);
    } else if (trial > 0 && trial > p) {
      const float limit = p + maxDelta.y;
      trial = sb::Mathf::Clamp(trial, 0, limit);
      applied = sb::Mathf::Clamp(applied, 0, limit);
    }
  }

  sb::Transform& probe = dummy->transform();
  const sb::Vector3 pivot = anchor->transform().position();
  const sb::Vector3 axis = anchor->transform().right();
  probe.SetLocalPosition(transform().localPosition());
  probe.SetLocalRotation(transform().localRotation());
  probe.RotateAround(pivot, axis, trial);
  const sb::Vector3 e = probe.eulerAngles();
  if (std::abs(Signed(e.z)) > 170.0f || e.x > 90.0f) return;  // the camera would pass over the top
  if (trial != 0 && (e.x > maxCamAngle || e.x < minCamAngle)) return;

  transform().RotateAround(pivot, axis, applied);
  curSpeed.y = applied;
}

void TouchScreenCamera::Zoom() {
  DelayCubes();
  const sb::Touch t0 = sb::Input::GetTouch(0);
  const sb::Touch t1 = sb::Input::GetTouch(1);
  const float previous = glm::length((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition));
  const float current = glm::length(t0.position - t1.position);
  const float change = previous - current;  // positive when the fingers close
  sb::Camera* c = Cam();
  if (!c) return;
  if (c->orthographic) {
    c->orthographicSize = std::max(c->orthographicSize + change * orthoZoomSpeed, 0.1f);
  } else {
    c->fieldOfView = sb::Mathf::Clamp(c->fieldOfView + change * perspectiveZoomSpeed, minimumZoom, maximumZoom);
    FollowFieldOfView();
  }
}

// ---- the opening zoom

void TouchScreenCamera::ZoomIntoModel() { StartRoutine(ZoomIntoModelRoutine()); }

void TouchScreenCamera::HoldStill(bool on) {
  if (on) {
    ++holds_;
    hasRotated = true;
    control = false;
    return;
  }
  if (holds_ == 0) return;
  if (--holds_ > 0) return;
  if (!failed_) hasRotated = false;
  control = !zooming_;
}

sb::Routine TouchScreenCamera::ZoomIntoModelRoutine() {
  control = false;
  zooming_ = true;
  sb::Camera* c = Cam();
  if (!c) {
    zooming_ = false;
    control = holds_ == 0;
    co_return;
  }
  float target = c->fieldOfView;
  const float aspect = static_cast<float>(sb::Screen::width()) / static_cast<float>(std::max(sb::Screen::height(), 1));
  if (aspect > kWideAspect) target += (aspect - kWideAspect) * kWideZoom;
  // Narrower than 4:3 (a phone held upright), the view reaches up and down further so that it still takes in
  // across what it does at 4:3: the model and the grid side by side.
  if (aspect < kWideAspect && aspect > 0) {
    const float across = std::tan(target / 2 * sb::Mathf::Deg2Rad) * kWideAspect;
    target = std::min(kNarrowestViewTallest, 2 * std::atan(across / aspect) * sb::Mathf::Rad2Deg);
  }
  c->fieldOfView = kOpenFov;
  FollowFieldOfView();
  for (int i = 1; i <= kZoomFrames; ++i) {
    c->fieldOfView =
        kOpenFov + std::sin(-sb::Mathf::PI / 2 * static_cast<float>(i) / kZoomFrames) * (kOpenFov - target);
    FollowFieldOfView();
    co_await sb::WaitForEndOfFrame{};
  }
  zooming_ = false;
  // A turn of the grid that started meanwhile keeps the camera until it ends.
  control = holds_ == 0;
}

// ---- after a failed level

void TouchScreenCamera::FailCameraDrive() {
  hasRotated = true;
  failed_ = true;
  if (sb::GameObject* grid = Data::gridParent.get())
    for (sb::GameObject* cell : grid->transform().children()) cell->layer = sb::Layers::IgnoreRaycast;
  FadeCameraOut();
}

void TouchScreenCamera::FadeCameraOut() { StartRoutine(FadeCameraOutRoutine()); }

sb::Routine TouchScreenCamera::FadeCameraOutRoutine() {
  sb::GameObject* camObj = Data::mainCamera ? Data::mainCamera.get() : gameObject();
  sb::GameObjectRef camera = camObj;
  const float dt = sb::Time::deltaTime();
  // About one second of frames; a frame of more than a second still makes one step (no division by zero).
  const int count = std::max(1, dt > 0 ? static_cast<int>(1.0f / dt) : 1);
  const sb::Vector3 step{0, kFailRise / static_cast<float>(count), 0};
  float pitch = std::fmod(camObj->transform().eulerAngles().x, 360.0f);
  if (pitch < 0) pitch += 360.0f;
  const float rotStep = pitch / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    if (!camera) co_return;
    sb::Transform& t = camera->transform();
    t.SetPosition(t.position() + step);
    t.Rotate(sb::kRight, -rotStep, sb::Transform::Space::Self);
    co_await sb::WaitForSeconds{sb::Time::deltaTime()};
  }
  if (!camera) co_return;
  camera->transform().SetPosition(kFailPlace);
  camera->transform().SetRotation(sb::Quat::Identity());
  camera->transform().Rotate(sb::kRight, kFailLookUp, sb::Transform::Space::Self);
  co_await sb::WaitForSeconds{kMascotDelay};
  if (sb::GameObject* so = Data::scriptObject.get())
    if (auto* mascot = so->GetComponent<Animations>()) mascot->Animation(kEncourage);
}
