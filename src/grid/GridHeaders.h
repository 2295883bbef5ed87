#pragma once
// Header texts of a grid in the current language: the form-key translation
// "<form>.<grid>.Columns[<i>].Header" when the language pack has one, else
// the message translation of the Chinese header. Hidden columns (empty
// headers) stay empty.
#include <QString>

#include "grid/GridLayout.h"

namespace pravex::grid {

void TranslateHeaders(TGridLayout& layout, const QString& formName);

}  // namespace pravex::grid
