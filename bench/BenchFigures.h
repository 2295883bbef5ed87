#pragma once
// Figures the benches report: resident memory of the process and a
// percentile of measured samples.
#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace pravex::bench {

// Resident memory of this process in MB (0 when /proc is not readable).
inline double rssMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The sample at fraction `p` (0..1) of the sorted samples; 0 without samples.
inline double pct(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(double(v.size()) * p))];
}

}  // namespace pravex::bench
