#pragma once
// The main window's caption and task-bar title with the three name modes:
// 0 shows account and name, 1 shows nothing, 2 shows both masked.
#include <QString>
#include <functional>

namespace pravex::app {

enum class NameMode { Show = 0, Hide = 1, Masked = 2 };

// Unknown stored values fall back to the default (show).
NameMode NameModeFromInt(int value);

using NameMasker = std::function<QString(const QString&)>;

// configured caption + "-- V" + version + suffix of the mode.
QString BuildCaption(const QString& configuredCaption, const QString& version, NameMode mode,
                     const QString& captionAccount, const QString& name, const NameMasker& mask);
QString BuildTaskTitle(NameMode mode, const QString& captionAccount, const QString& name, const NameMasker& mask);

// The account shown in captions: the login account unless the login kind is "1".
QString CaptionAccountFor(const QString& loginKind, const QString& loginAccount, const QString& fundAccount);

}  // namespace pravex::app
