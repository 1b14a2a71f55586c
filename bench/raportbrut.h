#pragma once
// For the benchmarks built on Google Benchmark: keeps each case's time per iteration as the
// console shows it, and after the run prints one line per compared pair, last:
// "<case> : raw sqlite = <ratio>[, <n> ms]" (the time where the case has a limit).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RaportFataDeSqlite : public benchmark::ConsoleReporter {
public:
    struct Pereche {
        std::string caz, program, brut;
        bool cuTimp = false;
    };

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration)
                ms_[r.run_name.function_name] =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1000.0;
    }

    // Runs the benchmarks, then prints the pairs' ratios (program's time over raw SQLite's).
    void ruleaza(const std::vector<Pereche> &perechi)
    {
        benchmark::RunSpecifiedBenchmarks(this);
        for (const Pereche &p : perechi) {
            const auto a = ms_.find(p.program), b = ms_.find(p.brut);
            if (a == ms_.end() || b == ms_.end() || b->second <= 0)
                continue;
            if (p.cuTimp)
                std::printf("%s : raw sqlite = %.2f, %.0f ms\n", p.caz.c_str(), a->second / b->second, a->second);
            else
                std::printf("%s : raw sqlite = %.2f\n", p.caz.c_str(), a->second / b->second);
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> ms_;
};
