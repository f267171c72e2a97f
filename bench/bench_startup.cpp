// Start-up as a person sees it: whole processes, from the launch to their window mapped on the X
// display named by DISPLAY (with a window manager running), beside an empty Qt window of the same
// size. Also reads each process's peak resident memory once its window is up.
//
// bench_startup RUNS SETTLE_MS [--prepare COMMAND] -- NAME PROGRAM [ARG...] -- NAME PROGRAM [ARG...]
// COMMAND runs through the shell before every run, outside the timing (say, to empty a folder).
// Prints one line per program: name, median milliseconds to the window, median VmHWM in kB, and
// the median processor time its threads had spent when the window appeared (ms), which a busy
// machine disturbs far less than the elapsed time.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Program
{
    std::string name;
    std::vector<std::string> argv;
    std::vector<double> milliseconds;
    std::vector<long> peakKilobytes;
    std::vector<double> processorMs;
};

std::optional<pid_t> windowPid(Display *display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) {
        return std::nullopt;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    std::optional<pid_t> pid;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && count == 1 && format == 32) {
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long *>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

// Whether the window says it is a dialog: the first start's progress is not the window sought.
bool isDialog(Display *display, Window window)
{
    const Atom typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", True);
    const Atom dialogAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", True);
    if (typeAtom == None || dialogAtom == None) {
        return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    bool dialog = false;
    if (XGetWindowProperty(display, window, typeAtom, 0, 16, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && format == 32) {
        const auto *types = reinterpret_cast<const unsigned long *>(data);
        dialog = std::find(types, types + count, dialogAtom) != types + count;
    }
    if (data != nullptr) {
        XFree(data);
    }
    return dialog;
}

// The viewable top-level window (below the window manager's frame) that the process owns, not a
// dialog.
Window findViewable(Display *display, Window parent, pid_t pid, int depth = 0)
{
    Window root = 0;
    Window up = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) {
            continue;
        }
        if (windowPid(display, children[i]) == pid) {
            found = isDialog(display, children[i]) ? 0 : children[i];
        } else if (depth < 2) {
            found = findViewable(display, children[i], pid, depth + 1);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// The time on a processor of every thread of the process so far, from the scheduler's statistics.
double processorMs(pid_t pid)
{
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    std::error_code error;
    for (const auto &task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        unsigned long long nanoseconds = 0;
        if (schedstat >> nanoseconds) {
            total += static_cast<double>(nanoseconds) / 1e6;
        }
    }
    return total;
}

long peakKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// Asks the window to close as its close button would, so that the program tidies up.
void closeWindow(Display *display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

bool waitForExit(pid_t pid, std::chrono::milliseconds limit)
{
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return true;
        }
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

bool runOnce(Display *display, Program &program, std::chrono::milliseconds settle)
{
    std::vector<char *> argv;
    for (std::string &argument : program.argv) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        std::perror(argv[0]);
        _exit(127);
    }
    Window window = 0;
    while (window == 0) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "%s ended before showing a window\n", program.name.c_str());
            return false;
        }
        if (Clock::now() - start > 30s) {
            std::fprintf(stderr, "%s showed no window within 30 s\n", program.name.c_str());
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return false;
        }
        window = findViewable(display, DefaultRootWindow(display), pid);
        if (window == 0) {
            std::this_thread::sleep_for(2ms);
        }
    }
    program.milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    program.processorMs.push_back(processorMs(pid));
    std::this_thread::sleep_for(settle); // the first paint and whatever the program does once shown
    program.peakKilobytes.push_back(peakKilobytes(pid));
    closeWindow(display, window);
    if (!waitForExit(pid, 5s)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return true;
}

// Windows come and go while the tree is walked; a vanished one is simply not the one sought.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const bool prepares = argc > 4 && std::strcmp(argv[3], "--prepare") == 0;
    const int first = prepares ? 5 : 3;
    if (argc < first + 3 || std::strcmp(argv[first], "--") != 0) {
        std::fprintf(
            stderr,
            "usage: %s RUNS SETTLE_MS [--prepare COMMAND] -- NAME PROGRAM [ARG...] [-- NAME PROGRAM [ARG...]]\n",
            argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const std::chrono::milliseconds settle(std::atoi(argv[2]));
    const char *prepare = prepares ? argv[4] : nullptr;
    std::vector<Program> programs;
    for (int i = first; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            programs.emplace_back();
        } else if (programs.back().name.empty()) {
            programs.back().name = argv[i];
        } else {
            programs.back().argv.emplace_back(argv[i]);
        }
    }
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 1;
    }
    XSetErrorHandler(ignoreError);
    // Interleaved, so that a slow spell of the machine weighs on every program alike; one warm-up
    // run each first (page cache, font cache, the pictures unpacked).
    for (int run = -1; run < runs; ++run) {
        for (Program &program : programs) {
            if (prepare != nullptr && std::system(prepare) != 0) {
                std::fprintf(stderr, "the preparation failed: %s\n", prepare);
                return 1;
            }
            if (!runOnce(display, program, settle)) {
                return 1;
            }
            if (run < 0) {
                program.milliseconds.clear();
                program.peakKilobytes.clear();
                program.processorMs.clear();
            }
        }
    }
    for (const Program &program : programs) {
        std::printf("%s\t%.1f\t%ld\t%.1f\n", program.name.c_str(), median(program.milliseconds),
                    median(program.peakKilobytes), median(program.processorMs));
    }
    XCloseDisplay(display);
    return 0;
}
