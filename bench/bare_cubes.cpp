// The yardstick for the game's frame: the least a program can do to show the measuring scene's blocks. Plain
// SDL2 and OpenGL 3.3 core, none of the game's code: 300 cubes in the measuring scene's 10 x 10 x 3 layout, seen
// from its camera, drawn in one instanced call with one directional light and ambient, Lambert shading per
// fragment and the depth test. No shadows, no light shafts, no interface, no backdrop: the window is cleared to
// one plain colour.
//
// It prints the same statistics line as the game's --stats, and the game's --verbose line for the first frame, so
// one parser reads both (bench/compare.sh puts them side by side):
//   stats: frames=N seconds=S fps=F frame_ms_median=M frame_ms_max=X peak_rss_mb=R
//   Window: first frame on screen T ms after start
//
//   bare_cubes [--frames N] [--size WxH] [--screenshot FILE]     (defaults: 300 frames, 1920x1080)
// --screenshot saves the last frame as a PNG picture, to hold beside the game's own and see the same pixels filled.
#include <SDL.h>
#include <epoxy/gl.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The measuring scene's layout: a 10 x 10 grid, three layers, blocks a little smaller than their cells, standing
// on tiles whose top is 0.1 above the ground.
constexpr int kGrid = 10;
constexpr int kLayers = 3;
constexpr float kBlockScale = 0.96f;
constexpr float kTileTop = 0.1f;
// Its camera: 45 degrees of vertical view, 11.5 back and 0.86 of that up, looking at a point just above the grid.
constexpr float kFov = 45.0f;
constexpr float kDistance = 11.5f;
constexpr float kNear = 0.3f, kFar = 1000.0f;
// Its sun, turned 50 degrees down and 62 round, warm white; a blue-grey ambient keeps the shaded sides readable.
constexpr float kSunPitch = 50.0f, kSunYaw = 62.0f;
const float kSunColor[3] = {1.1f * 1.0f, 1.1f * 0.96f, 1.1f * 0.90f};
const float kAmbient[3] = {0.30f, 0.32f, 0.40f};
// The game's block colours: tomato, sunflower, sky, leaf, tangerine, lilac.
const float kColors[6][3] = {{0.96f, 0.38f, 0.36f}, {1.0f, 0.80f, 0.26f}, {0.33f, 0.62f, 1.0f},
                             {0.42f, 0.84f, 0.44f}, {1.0f, 0.58f, 0.22f}, {0.72f, 0.52f, 0.96f}};
const float kClear[3] = {0.05f, 0.08f, 0.22f};  // a plain deep blue

struct Vec3 {
  float x, y, z;
};
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 Normalize(Vec3 a) {
  float l = std::sqrt(Dot(a, a));
  return {a.x / l, a.y / l, a.z / l};
}

// Column-major 4 x 4 matrices, as GL takes them.
struct Mat4 {
  float m[16] = {};
};
Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = s;
    }
  return r;
}

// The game's world is left-handed (z away from the camera). The view below looks down the camera's own +z and
// the projection maps that to GL's depth, so the scene's numbers are used as the game has them and the picture
// is the game's picture, not its mirror image.
Mat4 LookAtLeftHanded(Vec3 eye, Vec3 at) {
  Vec3 f = Normalize(at - eye);
  Vec3 r = Normalize(Cross({0, 1, 0}, f));
  Vec3 u = Cross(f, r);
  Mat4 v;
  v.m[0] = r.x, v.m[4] = r.y, v.m[8] = r.z, v.m[12] = -Dot(r, eye);
  v.m[1] = u.x, v.m[5] = u.y, v.m[9] = u.z, v.m[13] = -Dot(u, eye);
  v.m[2] = f.x, v.m[6] = f.y, v.m[10] = f.z, v.m[14] = -Dot(f, eye);
  v.m[15] = 1;
  return v;
}
Mat4 PerspectiveLeftHanded(float fovDeg, float aspect, float n, float f) {
  const float t = 1.0f / std::tan(fovDeg * 3.14159265f / 360.0f);
  Mat4 p;
  p.m[0] = t / aspect;
  p.m[5] = t;
  p.m[10] = (f + n) / (f - n);
  p.m[11] = 1;
  p.m[14] = -2 * f * n / (f - n);
  return p;
}

// A unit cube: four corners and an outward normal per face (position, normal), two triangles a face.
void CubeMesh(std::vector<float>& vertices, std::vector<unsigned short>& indices) {
  const int faces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const auto& n : faces) {
    const Vec3 nv{float(n[0]), float(n[1]), float(n[2])};
    // Two directions across the face, chosen so that the corners run anticlockwise seen from outside in the
    // game's left-handed world: GL's default front faces, so the back faces can be culled.
    const Vec3 a = std::abs(nv.y) > 0 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 b = Cross(a, nv);
    const unsigned short base = static_cast<unsigned short>(vertices.size() / 6);
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      vertices.insert(vertices.end(), {0.5f * (nv.x + c[0] * a.x + c[1] * b.x), 0.5f * (nv.y + c[0] * a.y + c[1] * b.y),
                                       0.5f * (nv.z + c[0] * a.z + c[1] * b.z), nv.x, nv.y, nv.z});
    }
    for (unsigned short i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<unsigned short>(base + i));
  }
}

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aOffset;
layout(location = 3) in vec3 aColor;
uniform mat4 uViewProjection;
uniform float uScale;
out vec3 vNormal;
out vec3 vColor;
void main() {
  vNormal = aNormal;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition * uScale + aOffset, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  float lambert = max(dot(normalize(vNormal), uToLight), 0.0);
  fragColor = vec4(vColor * (uAmbient + uLightColor * lambert), 1.0);
}
)";

GLuint Compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = "";
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "bare_cubes: a shader does not compile: %s\n", log);
    std::exit(1);
  }
  return s;
}

GLuint Program() {
  GLuint p = glCreateProgram();
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::fprintf(stderr, "bare_cubes: the shaders do not link\n");
    std::exit(1);
  }
  glDeleteShader(vs);
  glDeleteShader(fs);
  return p;
}

// Seconds since this process started, by the kernel's record of its start (as the game reckons its first frame).
double SecondsSinceProcessStart() {
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buf[1024];
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  char* p = std::strrchr(buf, ')');  // field 22, the start time in clock ticks since boot, follows the name
  if (!p) return -1;
  unsigned long long start = 0;
  int field = 2;
  for (char* tok = std::strtok(p + 1, " "); tok; tok = std::strtok(nullptr, " "))
    if (++field == 22) {
      start = std::strtoull(tok, nullptr, 10);
      break;
    }
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9 - static_cast<double>(start) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double PeakRssMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
  return 0;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t mid = v.size() / 2;
  return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

bool ParseInt(const char* s, int lo, int hi, int& out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (end == s || *end || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

int Usage(const char* why) {
  std::fprintf(stderr, "bare_cubes: %s\nusage: bare_cubes [--frames N] [--size WxH] [--screenshot FILE]\n", why);
  return 2;
}

// The last frame, drawn once more and read from the back buffer, top row first.
bool Screenshot(const std::string& path, int w, int h, GLsizei indexCount, int instanceCount) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr, instanceCount);
  glFinish();
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  stbi_flip_vertically_on_write(1);
  return stbi_write_png(path.c_str(), w, h, 3, px.data(), w * 3) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 300, width = 1920, height = 1080;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) {
      if (!ParseInt(argv[++i], 1, 1000000, frames)) return Usage("--frames expects a whole number from 1");
    } else if (a == "--size" && i + 1 < argc) {
      std::string v = argv[++i];
      size_t x = v.find('x');
      if (x == std::string::npos || !ParseInt(v.substr(0, x).c_str(), 64, 16384, width) ||
          !ParseInt(v.substr(x + 1).c_str(), 64, 16384, height))
        return Usage("--size expects WIDTHxHEIGHT in pixels");
    } else if (a == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else {
      return Usage(("unknown option '" + a + "'").c_str());
    }
  }

  // The window and context the game asks for: 3.3 core, double-buffered, 24 bits of depth, no alpha, no stencil.
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_cubes: no window can be opened here (%s)\n", SDL_GetError());
    return 1;
  }
  // With no display SDL settles on a driver that shows nothing and draws elsewhere: its figures would compare
  // nothing with the game's, so it stops (a driver chosen by hand with SDL_VIDEODRIVER is taken as it is).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (!(chosen && *chosen) && (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") ||
                               !std::strcmp(driver, "evdev"))) {
    std::fprintf(stderr, "bare_cubes: there is no display to open a window on; run it under xvfb-run -a\n");
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_Window* window = SDL_CreateWindow("bare cubes", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "bare_cubes: the window could not be opened: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    std::fprintf(stderr, "bare_cubes: this machine offers no OpenGL 3.3 (%s)\n", SDL_GetError());
    return 1;
  }
  SDL_GL_MakeCurrent(window, context);
  // The measuring scene asks for one swap per display refresh; a software display without one never waits.
  SDL_GL_SetSwapInterval(1);
  int drawW = width, drawH = height;
  SDL_GL_GetDrawableSize(window, &drawW, &drawH);

  GLuint program = Program();
  std::vector<float> vertices;
  std::vector<unsigned short> indices;
  CubeMesh(vertices, indices);
  // One instance per block: where it stands and its colour, in the measuring scene's order and colour cycle.
  std::vector<float> instances;
  const float half = (kGrid - 1) * 0.5f;
  for (int y = 0; y < kLayers; ++y)
    for (int x = 0; x < kGrid; ++x)
      for (int z = 0; z < kGrid; ++z) {
        const float* c = kColors[(x + z + y) % 6];
        instances.insert(instances.end(), {x - half, kTileTop + 0.5f + y, z - half, c[0], c[1], c[2]});
      }
  const int instanceCount = kGrid * kGrid * kLayers;

  GLuint vao = 0, buffers[3] = {};
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(3, buffers);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), instances.data(),
               GL_STATIC_DRAW);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glVertexAttribDivisor(3, 1);
  glEnableVertexAttribArray(2);
  glEnableVertexAttribArray(3);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned short)),
               indices.data(), GL_STATIC_DRAW);

  const Vec3 eye{0, kDistance * 0.86f, -kDistance};
  const Mat4 viewProjection =
      Multiply(PerspectiveLeftHanded(kFov, static_cast<float>(drawW) / static_cast<float>(drawH), kNear, kFar),
               LookAtLeftHanded(eye, {0, 0.35f, 0.4f}));
  // The sun shines along its forward axis, turned down by the pitch and round by the yaw; the shading wants the
  // way back towards it.
  const float pitch = kSunPitch * 3.14159265f / 180, yaw = kSunYaw * 3.14159265f / 180;
  const Vec3 toLight{-std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
  glUseProgram(program);
  glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE, viewProjection.m);
  glUniform1f(glGetUniformLocation(program, "uScale"), kBlockScale);
  glUniform3f(glGetUniformLocation(program, "uToLight"), toLight.x, toLight.y, toLight.z);
  glUniform3fv(glGetUniformLocation(program, "uLightColor"), 1, kSunColor);
  glUniform3fv(glGetUniformLocation(program, "uAmbient"), 1, kAmbient);
  glViewport(0, 0, drawW, drawH);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glClearColor(kClear[0], kClear[1], kClear[2], 1);

  // Each frame is timed as the game times its own: from reading input to the end of the buffer swap.
  using Clock = std::chrono::steady_clock;
  std::vector<double> frameMs;
  frameMs.reserve(static_cast<size_t>(frames));
  const auto start = Clock::now();
  bool open = true;
  for (int f = 0; f < frames && open; ++f) {
    const auto t0 = Clock::now();
    for (SDL_Event e; SDL_PollEvent(&e);)
      if (e.type == SDL_QUIT) open = false;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr,
                            instanceCount);
    SDL_GL_SwapWindow(window);
    frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (f == 0) {
      const double s = SecondsSinceProcessStart();
      if (s >= 0) std::fprintf(stderr, "Window: first frame on screen %d ms after start\n", static_cast<int>(s * 1000));
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("stats: frames=%zu seconds=%.3f fps=%.1f frame_ms_median=%.3f frame_ms_max=%.3f peak_rss_mb=%.1f\n",
              frameMs.size(), seconds, seconds > 0 ? frameMs.size() / seconds : 0.0, Median(frameMs),
              frameMs.empty() ? 0.0 : *std::max_element(frameMs.begin(), frameMs.end()), PeakRssMb());
  std::fflush(stdout);
  int status = 0;
  if (!screenshot.empty() &&
      !Screenshot(screenshot, drawW, drawH, static_cast<GLsizei>(indices.size()), instanceCount)) {
    std::fprintf(stderr, "bare_cubes: cannot save a screenshot to %s\n", screenshot.c_str());
    status = 1;
  }

  glDeleteBuffers(3, buffers);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
