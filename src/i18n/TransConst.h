#pragma once
// The form-key table: component keys ("<prefix>.<form>.<component>.<property>")
// mapped to ids of a language pack's string table. The Chinese column is the
// design-time text, kept for maintainers; lookups do not read it.
#include <QStringList>
#include <cstddef>
#include <span>

namespace pravex::i18n {

struct FormKeyRow {
    const char* key;
    int id;
    const char* chinese;
};

std::span<const FormKeyRow> formKeyTable();

// Module prefixes that may be passed to TranslateForm, in their fixed order.
// The program's own forms use the first; the real-time profit windows use
// "c_realprofitlose".
const QStringList& modulePrefixes();
inline constexpr const char* kClientPrefix = "PravexClient";

}  // namespace pravex::i18n
