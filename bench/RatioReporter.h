// The usual console table, then each figure beside its reference with their ratio, in wall-clock
// and in CPU time: on a busy machine the wall clock mostly measures the others.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace qorvanel::bench {

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const auto iterations = static_cast<double>(run.iterations);
                m_seconds[run.run_name.function_name] = {run.real_accumulated_time / iterations,
                                                         run.cpu_accumulated_time / iterations};
            }
        }
    }

    // Prints nothing when either benchmark was filtered out.
    void printRatio(const char *what, const std::string &figure, const std::string &reference) const
    {
        const auto a = m_seconds.find(figure);
        const auto b = m_seconds.find(reference);
        if (a == m_seconds.end() || b == m_seconds.end()) {
            return;
        }
        std::printf("%s: %s beside %s, ratio %.3f (CPU %s beside %s, ratio %.3f)\n", what,
                    duration(a->second.real).c_str(), duration(b->second.real).c_str(), a->second.real / b->second.real,
                    duration(a->second.cpu).c_str(), duration(b->second.cpu).c_str(), a->second.cpu / b->second.cpu);
    }

private:
    static std::string duration(double seconds)
    {
        char text[32];
        if (seconds >= 1e-3) {
            std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
        } else {
            std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
        }
        return text;
    }

    struct Seconds
    {
        double real;
        double cpu;
    };
    std::map<std::string, Seconds> m_seconds;
};

} // namespace qorvanel::bench
