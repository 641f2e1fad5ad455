/*
 * Turns a catalogue of unit quantities into the texts a user meets: flat completion rows, tool
 * tips and an HTML page. Filling the list appends one row for each accepted unit, holding a
 * pointer into the catalogue. Row texts and matching read through these pointers, and sorting
 * compares the row texts, so the catalogue must outlive the rows. Null quantities are skipped both
 * in the list and on the page, and a null unit gives an empty text.
 */
#include "trelliq/channels/unit_choice.h"

#include <algorithm>

#include "vork/base/format.h"

vork::String unitDescription(const Unit* unit)
{
    if (!unit)
        return vork::String();
    return vork::FormatArgs(vork::translate(L"%0:%1 [%2, %3]"))
        .arg(unit->quantity)
        .arg(unit->plainSymbol)
        .arg(unit->symbol)
        .arg(unit->name)
        .str();
}

// Gives, for example, "Celsius (°C), Temperature". A name that is empty or equal to the symbol
// leaves the symbol alone, and without a named quantity the last part is left out.
vork::String unitToolTip(const Unit* unit, const UnitQuantity* quantity)
{
    if (!unit)
        return vork::String();
    const vork::String symbol = unit->symbol.empty() ? unit->plainSymbol : unit->symbol;
    vork::String text = unit->name.empty() || unit->name == symbol
        ? symbol
        : vork::FormatArgs(vork::translate(L"%0 (%1)")).arg(unit->name).arg(symbol).str();
    if (quantity && !quantity->name().empty())
        text = vork::FormatArgs(vork::translate(L"%0, %1")).arg(text).arg(quantity->name()).str();
    return text;
}

UnitsAutoCompleteModelTraits::UnitsAutoCompleteModelTraits()
{
    auto& f = addField(vork::String());
    f.displayText = [](const UnitsAutoCompleteModelItem& item, const vork::ModelIndex&) {
        return unitDescription(item.unit);
    };
    f.altText = f.displayText;
}

// Appends to the rows already there, so a new list needs clear first. An empty filter takes all
// quantities; otherwise the key has to be equal, case included.
void UnitsAutoCompleteModel::fill(const UnitQuantityModel& catalogue, const vork::String& quantityFilter)
{
    for (int q = 0; q < catalogue.size(); ++q) {
        const vork::RCPtr<UnitQuantity>& quantity = catalogue.at(q);
        if (!quantity || (!quantityFilter.empty() && quantity->id() != quantityFilter))
            continue;
        const UnitListModel& units = quantity->units();
        for (int u = 0; u < units.size(); ++u)
            append(UnitsAutoCompleteModelItem { quantity, &units.at(u) });
    }
    notifyAllChanged();
    reset();
}

const Unit* UnitsAutoCompleteModel::unitAt(int row) const
{
    return validRow(row) ? at(row).unit : nullptr;
}

namespace {

// An empty typed text counts as the beginning of any field, so it matches.
bool beginsWithNoCase(const vork::String& field, const vork::String& typed)
{
    return field.length() >= typed.length() && field.Left(typed.length()).CmpNoCase(typed) == 0;
}

} // namespace

bool UnitsAutoCompleteModel::matches(int row, const vork::String& typed) const
{
    const Unit* unit = unitAt(row);
    if (!unit)
        return false;
    // Symbols and aliases are not compared: "bars" does not find pressure's bar through its alias.
    return beginsWithNoCase(unit->plainSymbol, typed) || beginsWithNoCase(unit->quantity, typed)
        || beginsWithNoCase(unit->name, typed);
}

// The numbers in rows refer to source if one is given, otherwise to this model. Rows with equal
// texts get no fixed order, since std::sort is not stable.
void UnitsAutoCompleteModel::sort(vork::Model* source, vork::ModelRowMap& rows, int, vork::ModelSortMode mode)
{
    const vork::Model& model = source ? *source : *this;
    auto less = [&](int a, int b) {
        return model.text(model.index(a, 0), 5).CmpNoCase(model.text(model.index(b, 0), 5)) < 0;
    };
    // Descending swaps the arguments instead of negating the result, so equal texts still compare
    // false both ways, as std::sort requires.
    if (mode == vork::ModelSortMode::Ascending)
        std::sort(rows.begin(), rows.end(), less);
    else if (mode == vork::ModelSortMode::Descending)
        std::sort(rows.begin(), rows.end(), [&](int a, int b) { return less(b, a); });
}

namespace {

/// The five XML escapes; other characters stay as they are (the HTML view takes Unicode).
vork::String escaped(const vork::String& text)
{
    // Each character of the input is looked at once, so the ampersand of an entity just written is
    // not escaped again.
    vork::String out;
    out.reserve(text.length());
    for (wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += L"&quot;"; break;
        case L'\'': out += L"&apos;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Takes finished HTML and does not escape it, because the key cell carries tags for its alias
// lines; callers escape the plain texts.
void cell(vork::String& page, const vork::String& content)
{
    page += L"<td valign=\"top\">";
    page += content;
    page += L"</td>";
}

} // namespace

vork::String unitsOverviewHtml(const UnitQuantityModel& catalogue, const vork::String& productName)
{
    vork::String page = L"<h2>Units Overview</h2><h3>" + escaped(productName) + L"</h3>";
    for (int q = 0; q < catalogue.size(); ++q) {
        const vork::RCPtr<UnitQuantity>& quantity = catalogue.at(q);
        if (!quantity)
            continue;
        page += L"<p><b>" + escaped(quantity->name()) + L" Units</b><br>";
        page += L"<table width=\"100%\" border=\"1\" bordercolor=\"#000000\" bordercolorlight=\"#000000\" "
                L"bordercolordark=\"#000000\" cellpadding=\"5\" cellspacing=\"0\">";
        page += L"<tr><th width=\"50%\">Name</th><th width=\"20%\">Unit</th><th width=\"30%\">Math/Script Name</th></tr>";
        const UnitListModel& units = quantity->units();
        for (int u = 0; u < units.size(); ++u) {
            const Unit& unit = units.at(u);
            page += L"<tr>";
            cell(page, escaped(unit.name));
            cell(page, escaped(unit.symbol));
            vork::String key = escaped(quantity->id() + L":" + unit.plainSymbol);
            if (!unit.aliases.empty()) {
                key += L"<br><br><i>Aliases:</i>";
                for (const vork::String& alias : unit.aliases)
                    key += L"<br>" + escaped(alias);
            }
            cell(page, key);
            page += L"</tr>";
        }
        page += L"</table></p><br><br>";
    }
    return page;
}
