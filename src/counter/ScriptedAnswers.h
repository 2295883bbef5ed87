#pragma once
// Answers a test scripts for functions the counter has no business rule
// for: the functions only plug-ins ask for (proxy orders, batch orders, the
// order summaries) and any other id a test names. Each request of a
// scripted function is answered with the scripted records, the last one
// flagged last, or with an empty answer (error and text) when there are none.
//
// Any thread.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <map>
#include <mutex>
#include <optional>

namespace pravex::counter {

struct ScriptedAnswer {
    QVector<QByteArray> records;  // answered in order; none: one empty answer
    int error = 0;
    QString text;
};

class ScriptedAnswers {
public:
    // Starts with an empty successful answer for every function only plug-ins
    // ask for (338207, 338208, 338221, 338315, 339949, 339957).
    ScriptedAnswers();

    void Set(int functionId, ScriptedAnswer answer);
    void Clear(int functionId);
    std::optional<ScriptedAnswer> Find(int functionId) const;

private:
    mutable std::mutex mutex_;
    std::map<int, ScriptedAnswer> answers_;
};

}  // namespace pravex::counter
