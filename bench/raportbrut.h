#pragma once
// For the benchmarks built on Google Benchmark: keeps each case's time per iteration as the
// console shows it (the median of the repetitions where a case is repeated), and after the run
// prints one line per compared pair, last: "<case> : raw sqlite = <ratio>[, <n> ms]" (the time
// where the case has a limit; "raw postgresql" when the run is on PostgreSQL).
#include "bench/comparatiebruta.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RaportFataDeBrut : public benchmark::ConsoleReporter {
public:
    struct Pereche {
        std::string caz, program, brut;
        bool cuTimp = false;
    };

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const double ms = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1000.0;
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                ms_[r.run_name.function_name] = ms;
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && !r.error_occurred)
                mediane_[r.run_name.function_name] = ms;
        }
    }

    // Runs the benchmarks, then prints the pairs' ratios (program's time over the raw engine's).
    void ruleaza(const std::vector<Pereche> &perechi)
    {
        benchmark::RunSpecifiedBenchmarks(this);
        bench::RezultateFataDeBrut rezultate;
        for (const Pereche &p : perechi) {
            const double a = timp(p.program), b = timp(p.brut);
            if (a <= 0 || b <= 0)
                continue;
            rezultate.noteaza(QString::fromStdString(p.caz), {a}, {b}, p.cuTimp);
        }
        rezultate.tipareste();
    }

private:
    // The median of the repetitions when the case was repeated, else its one run; 0 when none.
    double timp(const std::string &caz) const
    {
        const auto m = mediane_.find(caz);
        if (m != mediane_.end())
            return m->second;
        const auto r = ms_.find(caz);
        return r != ms_.end() ? r->second : 0;
    }

    std::map<std::string, double> ms_;
    std::map<std::string, double> mediane_;
};
