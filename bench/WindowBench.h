// What the benchmarks that drive the program's windows share: the frame of their main(), the
// lines they print, medians and the process's memory.
#pragma once

#include "WindowFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace qorvanel::bench {

inline void check(bool ok, const char *what)
{
    if (!ok) {
        throw std::runtime_error(what);
    }
}

// One line of figures: figure, value, unit, reference, reference value (tab-separated).
inline void print(const char *figure, double value, const char *unit, const char *reference, double referenceValue)
{
    std::printf("%s\t%.3f\t%s\t%s\t%.3f\n", figure, value, unit, reference, referenceValue);
    std::fflush(stdout);
}

inline double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline double msSince(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Median milliseconds of runs of work; prepare runs before each, outside the timing.
inline double medianMs(int runs, const std::function<void()> &work, const std::function<void()> &prepare = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare) {
            prepare();
        }
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(msSince(timer));
    }
    return median(std::move(times));
}

// The kilobytes of a "Name: <kB> kB" line of a /proc file, summed over every name given.
inline long procKilobytes(const char *file, std::initializer_list<const char *> names)
{
    std::ifstream status(file);
    std::string line;
    long sum = 0;
    while (std::getline(status, line)) {
        for (const char *name : names) {
            if (line.rfind(name, 0) == 0) {
                sum += std::stol(line.substr(std::strlen(name)));
            }
        }
    }
    return sum;
}

inline long peakKilobytes()
{
    return procKilobytes("/proc/self/status", {"VmHWM:"});
}

// Lets the window finish what it does once shown before memory is read.
inline void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

// NAME --memory A B measures memory on the display the environment names; anything else runs the
// timings, offscreen unless QT_QPA_PLATFORM says otherwise. A failure is one line on standard error.
template <typename Memory, typename Timing>
int runWindowBench(const char *name, int argc, char **argv, Memory memoryFigures, Timing timingFigures)
{
    const bool memory = argc == 4 && std::strcmp(argv[1], "--memory") == 0;
    if (!memory && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "96");
    QApplication application(argc, argv);
    testsupport::prepareApplication();
    try {
        if (memory) {
            return memoryFigures(argv[2], argv[3]);
        }
        timingFigures();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return 1;
    }
    return 0;
}

} // namespace qorvanel::bench
