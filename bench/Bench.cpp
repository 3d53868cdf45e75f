// Renders the real scene at 800 x 600 on whatever GL it gets, one lap of the
// course by day and, after a restart, the same lap at night, and prints what a
// frame costs, last, on one line:
//   frame_ms day_p50=… day_p99=… night_p50=… night_p99=… startup_ms=… allocs_per_frame=… update_us=…
//            cpu_day_p50=… cpu_night_p50=… layer_ms=… layer_cpu_ms=… day_p50_layers=… day_p99_layers=…
//            night_p50_layers=… night_p99_layers=… cpu_day_p50_layers=… cpu_night_p50_layers=…
//            quality=… scale_p50=… course=… course_change_ms=… floor_layers=… floor_cpu_layers=…
// (all on the one line; scripts read its first fields, so new ones go at its end).
// A layer is the reference: one full-screen textured quad at the window's size
// with the depth test on, the swap and glFinish, measured in the same run
// before, between and after the laps. Machines differ, and this one is shared,
// so the frame in layers (and the CPU figures, which others' work disturbs far
// less than wall time) is what compares two versions or two machines.
// Frame time is wall time on the CPU around update, render (which ends with the
// swap) and glFinish. Start-up runs from process start to the end of the first
// frame. Allocations are operator new calls counted over the measured frames.
// update_us is the median thread CPU time of one Application::Update. The line
// before it adds the median CPU time of a whole frame summed over every thread
// of the process (the renderer's own threads included), which other work on the
// machine disturbs far less than the wall time.
//
// The drive is fixed: every frame hands the game the same simulated frame time
// (100 ms unless given as the first argument), whatever it really cost, so the
// car covers the same stretches of the course in the same frames on every run
// and on every machine. The first frames of each lap warm caches up and are not
// measured. A second argument measures only that many frames of the day lap,
// then switches to night where the car is and measures as many again: a short,
// fixed stretch for comparing versions quickly. `--quality auto|full` chooses
// how the scene is drawn, as the game's own setting does (auto unless given);
// scale_p50 is the median share of the frame's size the scene was drawn at in
// the measured frames (1 in full), each frame's measured time fed to the game's
// render scale as the game's own loop feeds it. Run from build/
// (`./rainlap-bench`), where resources/ is. It only measures: no figure makes
// it fail. A best lap is kept from the start, as for any player past their
// first lap, so the frames draw its ghost car too. `--course ID` drives a
// built-in course other than the first. course_change_ms is the longest
// change from it to another built-in course, made as the pause menu makes it,
// with the new course's first frame. floor_layers (and its CPU figure) is a
// frame of two layers, the second over the first: the least a frame that
// covers the window twice over, as the game's do, can cost here.
#include "app/Application.h"
#include "gameplay/LapRecording.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "render/GLStateCache.h"
#include "track/Path.h"

#include <GL/glew.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ctime>
#include <new>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<long> allocations{0};

void* CountedAllocation(std::size_t size, std::size_t alignment)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0)
        size = 1;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    if (!p)
        std::abort(); // out of memory in a benchmark: nothing sensible is left to measure
    return p;
}

// Milliseconds since the process started, from the kernel's record of its start
// (field 22 of /proc/self/stat, in clock ticks since boot). Read with plain C
// calls so it allocates nothing.
double MsSinceProcessStart()
{
    char text[1024] = "";
    if (FILE* stat = std::fopen("/proc/self/stat", "r")) {
        const size_t read = std::fread(text, 1, sizeof text - 1, stat);
        text[read] = '\0';
        std::fclose(stat);
    }
    // The command name may hold blanks; the fields are counted after its ')'.
    const char* pos = nullptr;
    for (const char* c = text; *c; ++c)
        if (*c == ')')
            pos = c;
    if (!pos)
        return -1.0;
    pos += 2; // field 3
    for (int field = 3; field < 22 && *pos; ++field) {
        while (*pos && *pos != ' ')
            ++pos;
        if (*pos)
            ++pos;
    }
    const double startTicks = std::strtod(pos, nullptr);
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double nowMs = boot.tv_sec * 1000.0 + boot.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double CpuUs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

class BenchKeyboard : public platform::Keyboard {
public:
    bool IsDown(platform::Key key) const override { return key == held; }
    platform::Key held = platform::Key::Count; // none
};

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5));
    return values[index];
}

using Clock = std::chrono::steady_clock;

// The reference layer: a textured quad over the whole window at mid depth,
// drawn with the depth test as the scene's ground is.
class ReferenceLayer {
public:
    ReferenceLayer()
    {
        const char* vertexSource = R"(#version 430 core
layout(location = 0) in vec2 inPosition;
uniform float depth;
out vec2 vCoord;
void main()
{
    vCoord = inPosition * 4.0;
    gl_Position = vec4(inPosition, depth, 1.0);
})";
        const char* fragmentSource = R"(#version 430 core
uniform sampler2D layerTexture;
in vec2 vCoord;
out vec4 fragColor;
void main()
{
    fragColor = texture(layerTexture, vCoord);
})";
        const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        depthAt = glGetUniformLocation(program, "depth");

        const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        CurrentGLState().Forget(); // bound here past the game's state cache

        // A 256 x 256 noisy checker with mipmaps, sampled as the game samples its textures.
        std::vector<unsigned char> pixels(256 * 256 * 4);
        unsigned state = 12345u;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            state = state * 1103515245u + 12345u;
            const size_t x = (i / 4) % 256, y = (i / 4) / 256;
            const unsigned char base = ((x / 32 + y / 32) % 2) ? 180 : 60;
            pixels[i] = static_cast<unsigned char>(base + (state >> 27));
            pixels[i + 1] = static_cast<unsigned char>(base / 2 + (state >> 28));
            pixels[i + 2] = base;
            pixels[i + 3] = 255;
        }
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    ~ReferenceLayer()
    {
        glDeleteTextures(1, &texture);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
    }
    ReferenceLayer(const ReferenceLayer&) = delete;
    ReferenceLayer& operator=(const ReferenceLayer&) = delete;

    // One frame of the layer, in plain GL calls as it was first measured; the
    // game's state cache is told to forget what it knew. With `count` over one,
    // each further layer is nearer than the last, so every one is shaded whole.
    void Draw(OpenGLWindow& window, int count = 1)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glUseProgram(program);
        glBindVertexArray(vao);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindSampler(0, 0);
        for (int i = 0; i < count; ++i) {
            glUniform1f(depthAt, 0.5f - 0.1f * static_cast<float>(i));
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glDisable(GL_DEPTH_TEST);
        CurrentGLState().Forget();
        window.SwapBuffers();
    }

private:
    static GLuint Compile(GLenum type, const char* source)
    {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }

    GLuint program = 0, vao = 0, vbo = 0, texture = 0;
    GLint depthAt = -1;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A best lap in the drive's own frames: to the road's left edge in its first
// second, then straight on, so its ghost drives level with the car (which keeps
// to the middle) and clear of it, drawn in every frame of the lap.
std::shared_ptr<const LapRecording> BestLap(double frameMs)
{
    auto lap = std::make_shared<LapRecording>();
    const int frames = static_cast<int>(140000.0 / frameMs) + 1; // the lap takes about 128 s
    for (int i = 0; i < frames; ++i) {
        LapRecording::Frame frame;
        frame.frameMs = static_cast<float>(frameMs);
        frame.held = i * frameMs < 1000.0 ? platform::KeyBit(platform::Key::Left) : 0;
        lap->frames.push_back(frame);
    }
    return lap;
}

} // namespace

void* operator new(std::size_t size) { return CountedAllocation(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return CountedAllocation(size, static_cast<std::size_t>(a)); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

int main(int argc, char** argv)
{
    const char* usage = "usage: rainlap-bench [--quality auto|full] [--course ID] [frame_ms [frames]]\n"
                        "  --quality  how the scene is drawn (default auto)\n"
                        "  --course   the built-in course driven (default original)\n"
                        "  frame_ms   simulated frame time in ms, > 0 (default 100)\n"
                        "  frames     frames measured per lap, > 0 (default: whole laps)\n";
    RenderQuality quality = RenderQuality::Auto;
    const Course* course = &OriginalCourse();
    std::vector<const char*> numbers;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (arg == "--quality") {
            const std::optional<RenderQuality> parsed =
                i + 1 < argc ? ParseRenderQuality(argv[++i]) : std::nullopt;
            if (!parsed) {
                std::fputs(usage, stderr);
                return 2;
            }
            quality = *parsed;
        } else if (arg == "--course") {
            const std::string_view id = i + 1 < argc ? argv[++i] : "";
            const std::vector<Course>& courses = BuiltInCourses();
            const auto found = std::find_if(courses.begin(), courses.end(), [&](const Course& c) { return c.id == id; });
            if (found == courses.end()) {
                std::fputs(usage, stderr);
                return 2;
            }
            course = &*found;
        } else {
            numbers.push_back(argv[i]);
        }
    }
    const double simulatedFrameMs = numbers.size() > 0 ? std::atof(numbers[0]) : 100.0;
    const long stretch = numbers.size() > 1 ? std::atol(numbers[1]) : 0; // 0: whole laps
    if (numbers.size() > 2 || !(simulatedFrameMs > 0.0) || stretch < 0) {
        std::fputs(usage, stderr);
        return 2;
    }

    BenchKeyboard keys;
    platform::SetKeyboard(&keys);

    // The start of Application::Run, without its loop.
    Application& app = Application::GetInstance();
    if (!app.OpenWindow()) {
        std::fprintf(stderr, "no OpenGL 4.3 context\n");
        return 1;
    }
    app.ChangeCourse(*course); // chosen before the scene: it is set up on that course
    app.Initialise();
    app.active = true;
    app.quality = quality;
    app.files.bestLap = BestLap(simulatedFrameMs);

    // Past the frames that link and compile the sized programs, as the game's own scale controller waits.
    const int warmup = static_cast<int>(Application::kCompilingFrames);
    // The vectors never grow inside a measured frame.
    const size_t capacity = static_cast<size_t>((app.path->TotalLength() + 3000.0) * 100.0 / simulatedFrameMs) + 100;
    std::vector<double> day, night, dayCpu, nightCpu, updates, layer, layerCpu, scales;
    for (std::vector<double>* v : {&day, &night, &dayCpu, &nightCpu, &layer, &layerCpu})
        v->reserve(capacity);
    scales.reserve(2 * capacity);
    updates.reserve(2 * capacity);
    long measuredAllocations = 0, measuredFrames = 0;
    double startupMs = -1.0;
    platform::EventQueue& events = platform::GetEventQueue();

    auto frame = [&](std::vector<double>* into, std::vector<double>* cpuInto) {
        // The window's events are taken off the queue between frames, as the main loop does.
        platform::Event event;
        while (events.Poll(event)) {
        }
        app.frameTime = simulatedFrameMs;
        const long allocationsBefore = allocations.load();
        const Clock::time_point start = Clock::now();
        const double processBefore = CpuUs(CLOCK_PROCESS_CPUTIME_ID);
        const double threadBefore = CpuUs(CLOCK_THREAD_CPUTIME_ID);
        app.Update();
        const double updateUs = CpuUs(CLOCK_THREAD_CPUTIME_ID) - threadBefore;
        const double scale = app.SceneScale();
        app.Render();
        glFinish();
        const Clock::time_point end = Clock::now();
        const double processUs = CpuUs(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
        const long allocated = allocations.load() - allocationsBefore;
        app.FrameMeasured(Ms(end - start));
        if (startupMs < 0.0)
            startupMs = MsSinceProcessStart();
        if (into) {
            into->push_back(Ms(end - start));
            cpuInto->push_back(processUs / 1000.0);
            updates.push_back(updateUs);
            scales.push_back(scale);
            measuredAllocations += allocated;
            ++measuredFrames;
        }
    };

    // One lap: warm up, then measure every frame until the car passes the end
    // (or for the given stretch).
    auto lap = [&](std::vector<double>& into, std::vector<double>& cpuInto, int warmFrames) {
        for (int i = 0; i < warmFrames && !app.finished; ++i)
            frame(nullptr, nullptr);
        for (long measured = 0; !app.finished && (stretch == 0 || measured < stretch); ++measured)
            frame(&into, &cpuInto);
    };

    frame(nullptr, nullptr); // the first frame, which ends start-up, is the day lap's first warm-up frame
    ReferenceLayer reference;
    auto layers = [&](int count, int deep = 1, std::vector<double>* into = nullptr, std::vector<double>* cpuInto = nullptr) {
        for (int i = 0; i < count + 5; ++i) {
            const Clock::time_point start = Clock::now();
            const double processBefore = CpuUs(CLOCK_PROCESS_CPUTIME_ID);
            reference.Draw(app.window, deep);
            glFinish();
            if (i >= 5) { // the first few warm the layer up
                (into ? into : &layer)->push_back(Ms(Clock::now() - start));
                (cpuInto ? cpuInto : &layerCpu)->push_back((CpuUs(CLOCK_PROCESS_CPUTIME_ID) - processBefore) / 1000.0);
            }
        }
    };

    layers(100);
    lap(day, dayCpu, warmup - 1);
    layers(100);
    if (app.finished) {
        // The day lap, driven down the middle, became the best and its ghost
        // would hide in the car: the night lap follows the same best as the day's.
        app.files.bestLap = BestLap(simulatedFrameMs);
        keys.held = platform::Key::R; // the end screen: restart
        frame(nullptr, nullptr);
    }
    keys.held = platform::Key::H; // one press: night, which survives the restart
    frame(nullptr, nullptr);
    keys.held = platform::Key::Count;
    lap(night, nightCpu, warmup);
    layers(100);
    // The floor of a frame that, like the game's, covers the window about twice over.
    std::vector<double> twoLayers, twoLayersCpu;
    twoLayers.reserve(100);
    twoLayersCpu.reserve(100);
    layers(100, 2, &twoLayers, &twoLayersCpu);

    double longestChange = 0.0;
    for (const Course& other : BuiltInCourses()) {
        if (other.id == course->id)
            continue;
        const Clock::time_point start = Clock::now();
        app.ChangeCourse(other);
        frame(nullptr, nullptr);
        longestChange = std::max(longestChange, Ms(Clock::now() - start));
    }

    std::printf("frames day=%zu night=%zu simulated_frame_ms=%.0f cpu_ms day_p50=%.2f night_p50=%.2f renderer=%s\n",
                day.size(), night.size(), simulatedFrameMs, Percentile(dayCpu, 0.5), Percentile(nightCpu, 0.5),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    const double layerMs = Percentile(layer, 0.5), layerCpuMs = Percentile(layerCpu, 0.5);
    auto inLayers = [](double ms, double unit) { return unit > 0.0 ? ms / unit : 0.0; };
    std::printf("frame_ms day_p50=%.2f day_p99=%.2f night_p50=%.2f night_p99=%.2f startup_ms=%.0f "
                "allocs_per_frame=%.2f update_us=%.1f cpu_day_p50=%.2f cpu_night_p50=%.2f layer_ms=%.2f "
                "layer_cpu_ms=%.2f day_p50_layers=%.2f day_p99_layers=%.2f night_p50_layers=%.2f "
                "night_p99_layers=%.2f cpu_day_p50_layers=%.2f cpu_night_p50_layers=%.2f quality=%s scale_p50=%.2f "
                "course=%s course_change_ms=%.0f floor_layers=%.2f floor_cpu_layers=%.2f\n",
                Percentile(day, 0.5), Percentile(day, 0.99), Percentile(night, 0.5), Percentile(night, 0.99),
                startupMs, measuredFrames ? static_cast<double>(measuredAllocations) / measuredFrames : 0.0,
                Percentile(updates, 0.5), Percentile(dayCpu, 0.5), Percentile(nightCpu, 0.5), layerMs, layerCpuMs,
                inLayers(Percentile(day, 0.5), layerMs), inLayers(Percentile(day, 0.99), layerMs),
                inLayers(Percentile(night, 0.5), layerMs), inLayers(Percentile(night, 0.99), layerMs),
                inLayers(Percentile(dayCpu, 0.5), layerCpuMs), inLayers(Percentile(nightCpu, 0.5), layerCpuMs),
                RenderQualityName(quality), Percentile(scales, 0.5), course->id.c_str(), longestChange,
                inLayers(Percentile(twoLayers, 0.5), layerMs), inLayers(Percentile(twoLayersCpu, 0.5), layerCpuMs));
    std::fflush(stdout);
    // Leave without tearing the scene down: the context goes with the process.
    std::_Exit(0);
}
