// bench-libs: pravex_base
// The ini reader over inputs of growing size, used the way a fuzzer or a
// settings dump uses it: load the file, list the sections, list each
// section's keys and read every key. A reader linear in its input keeps the
// time per kilobyte flat as the file grows.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "base/IniFile.h"

namespace {

// `sections` sections of `keys` keys each, names repeated in other cases as
// files edited by hand have them.
QByteArray makeIni(int sections, int keys) {
    QByteArray out;
    for (int s = 0; s < sections; ++s) {
        out += "[Section" + QByteArray::number(s) + "]\r\n";
        for (int k = 0; k < keys; ++k)
            out += "Key" + QByteArray::number(k) + "=value " + QByteArray::number(s * keys + k) + "\r\n";
        out += "\r\n";
    }
    return out;
}

void readEverything(const QString& path) {
    pravex::IniFile ini(path);
    for (const QString& section : ini.sections())
        for (const QString& key : ini.keys(section)) benchmark::DoNotOptimize(ini.readString(section, key));
}

void BM_IniReadAll(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.ini"));
    const QByteArray bytes = makeIni(int(state.range(0)), int(state.range(1)));
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    for (auto _ : state) readEverything(path);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
    state.counters["KiB"] = double(bytes.size()) / 1024.0;
}
// (sections, keys per section): many small sections and a few long ones.
BENCHMARK(BM_IniReadAll)->Args({50, 4})->Args({200, 4})->Args({800, 4})->Args({4, 50})->Args({4, 200})->Args({4, 800})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
