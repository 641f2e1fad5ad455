/*
 * Binds one database's list heads to the library's read, write and free calls, and turns the
 * records into text that tests can compare. A read fills the heads through their addresses, the
 * writes hand the same heads and the notes on, and clear frees them. dump walks the lists and
 * prints links as names rather than addresses, so two databases loaded apart can match. Its
 * helpers collect lines first where a list may need sorting, and a file-wide flag that dump sets
 * on entry tells them whether to sort.
 */
#include "dbc_test_support.h"

#include "zorov/core/dbc_reader.h"
#include "zorov/core/dbc_writer.h"
#include "zorov/core/errors.h"
#include "zorov/core/record_functions.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace zorov_test {

// Also run by the destructor, so the heads are nulled after the free: a clear followed by
// destruction then passes null lists instead of the same records twice. readLineEnds keeps its
// value.
void Db::clear()
{
    sig_db_free(nodes, messages, envVars, timings, defs, dbValues, categories, filter, comment, userData,
        types, tables);
    nodes = nullptr;
    messages = nullptr;
    envVars = nullptr;
    timings = nullptr;
    defs = nullptr;
    dbValues = nullptr;
    categories = nullptr;
    filter = {};
    comment = nullptr;
    userData = nullptr;
    types = nullptr;
    tables = nullptr;
    predefined.ClearAll();
    notes.clear();
}

// Does not clear first, so lists from an earlier read go to the reader as they stand; call clear
// before using a Db for another file.
int Db::read(const std::string& path)
{
    return sig_db_read(path.c_str(), &nodes, &messages, &envVars, &timings, &defs, &dbValues, &categories,
        &filter, &comment, &userData, &types, &tables, &predefined, &readLineEnds, &notes);
}

int Db::readText(const std::string& text)
{
    const std::string source = sig_db_register_memory_text(text);
    const int result = read(source);
    sig_db_unregister_memory_text(source);
    return result;
}

int Db::write(const std::string& path, bool extended, DbcLineEnds lineEnds)
{
    return sig_db_write(path.c_str(), nodes, messages, envVars, timings, defs, dbValues, categories,
        filter.categories, filter.nodes, filter.value, comment, userData, types, tables, extended ? 1 : 0,
        lineEnds, nullptr, &notes);
}

// Takes the same records and options as write, without a path. The corpus test compares its result
// with a file that write made, so the two argument lists have to stay in step.
std::string Db::writeText(bool extended, DbcLineEnds lineEnds)
{
    return sig_db_write_text(nodes, messages, envVars, timings, defs, dbValues, categories, filter.categories,
        filter.nodes, filter.value, comment, userData, types, tables, extended ? 1 : 0, lineEnds, &notes);
}

namespace {

std::string text(const char* t)
{
    return t ? "\"" + std::string(t) + "\"" : "null";
}

// Numbers with every digit, so that equal dumps mean equal doubles.
std::string num(double v)
{
    // The longest finite result of %.17g has 24 characters, such as -1.7976931348623157e+308, so
    // 64 is enough.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// The writer leaves empty comments out, so an empty comment is the same as none.
std::string comment(const char* t)
{
    return t && *t ? text(t) : "null";
}

std::string nodeRef(const symblk* node)
{
    return node ? text(node->name) : "none";
}

bool gAnyOrder = false;

// Writes lines in list order, or sorted when the order does not count.
void lines(std::ostringstream& out, std::vector<std::string> items, bool sortable)
{
    // Both must agree: the caller marks the list as one whose order may differ, and the dump was
    // asked for any order. items is a copy, so sorting leaves the caller's list alone.
    if (sortable && gAnyOrder)
        std::sort(items.begin(), items.end());
    for (const std::string& item : items)
        out << item;
}

void values(std::ostringstream& out, const attr* list, const char* indent)
{
    std::vector<std::string> items;
    for (const attr* a = list; a; a = a->next) {
        std::string line = std::string(indent) + "attr " + (a->def ? a->def->name : "?") + " = ";
        // The value is a union, so the definition's type decides which member may be read. An ENUM
        // value is a number here, the index, although its definition's default is a text.
        if (a->def && a->def->dtyp == kDtypString)
            line += text(a->value.text);
        else
            line += num(a->value.number);
        items.push_back(line + "\n");
    }
    lines(out, items, true);
}

void refs(
    std::ostringstream& out, const rxblk* list, const char* what, const char* indent, bool sortable = false)
{
    std::vector<std::string> items;
    for (const rxblk* r = list; r; r = r->next) {
        std::ostringstream entry;
        entry << indent << what << " " << nodeRef(r->symbol) << "\n";
        // The relation attributes go into the same string as their node, so sorting moves the
        // block as a whole and cannot put them under another node.
        values(entry, r->attrs, "        ");
        items.push_back(entry.str());
    }
    lines(out, items, sortable);
}

void descriptions(std::ostringstream& out, const val* list, const char* indent)
{
    // Written straight to the output, so the order of descriptions counts even with anyOrder.
    for (const val* v = list; v; v = v->next)
        out << indent << "val " << v->value << " " << text(v->text) << "\n";
}

} // namespace

std::string dump(const Db& db, bool anyOrder)
{
    gAnyOrder = anyOrder;
    std::ostringstream out;
    out << "version " << text(db.userData) << "\ncomment " << comment(db.comment) << "\n";
    std::vector<std::string> items;
    // std::to_string prints btr1 and btr2 as numbers; sent to the stream directly, these 8-bit
    // fields would come out as characters.
    for (const btlblk* t = db.timings; t; t = t->next)
        items.push_back("timing " + std::to_string(t->baudrate) + " " + std::to_string(t->btr1) + " "
            + std::to_string(t->btr2) + "\n");
    lines(out, items, true);
    for (const symblk* n = db.nodes; n; n = n->next) {
        out << "node " << text(n->name) << " comment " << comment(n->comment) << " cat "
            << (n->category ? n->category->id : -1) << "\n";
        values(out, n->attrs, "  ");
    }
    for (const valtable* vt = db.tables; vt; vt = vt->next) {
        out << "table " << vt->name << "\n";
        descriptions(out, vt->values, "  ");
    }
    for (const msgblk* m = db.messages; m; m = m->next) {
        out << "message " << text(m->name) << " id " << m->id << " dlc " << m->dlc << " count "
            << m->signal_count << " station " << nodeRef(m->station) << " comment " << comment(m->comment)
            << " cat " << (m->category ? m->category->id : -1) << "\n";
        values(out, m->attrs, "  ");
        refs(out, m->transmitters, "tx", "  ");
        for (const sigblk* s = m->signals; s; s = s->next) {
            // The owner is compared instead of printed, as an address would differ between two
            // equal databases.
            out << "  signal " << text(s->name) << " " << s->start_bit << "|" << s->length << " flags "
                << s->flags << " (" << num(s->factor) << "," << num(s->offset) << ") [" << num(s->min) << "|"
                << num(s->max) << "] unit \"" << s->unit << "\" rx " << s->rx_count << " vt " << s->value_type
                << " type " << (s->sig_type ? s->sig_type->name : "none") << " mux "
                << (s->multiplexor ? text(s->multiplexor->name) : "none") << " owner "
                << (s->message == m ? "ok" : "WRONG") << " comment " << comment(s->comment) << "\n";
            for (const muxor_val_range* r = s->mux_ranges; r; r = r->next)
                out << "    range " << r->first << "-" << r->last << "\n";
            refs(out, s->receivers, "rx", "    ");
            values(out, s->attrs, "    ");
            descriptions(out, s->value_list, "    ");
        }
        for (const siggroupblk* g = m->groups; g; g = g->next) {
            out << "  group " << g->name << " reps " << g->repetitions << " owner "
                << (g->message == m ? "ok" : "WRONG") << ":";
            for (const siglistblk* e = g->signals; e; e = e->next)
                out << " " << (e->signal ? text(e->signal->name) : "none");
            out << "\n";
        }
    }
    for (const env_var_blk* e = db.envVars; e; e = e->next) {
        out << "envvar " << text(e->name) << " type " << e->type << " [" << num(e->min) << "|" << num(e->max)
            << "] unit \"" << e->unit << "\" init " << num(e->initial) << " access " << e->access_type
            << " size " << e->data_size << " comment " << comment(e->comment) << " cat "
            << (e->category ? e->category->id : -1) << "\n";
        refs(out, e->access_nodes, "access", "  ");
        values(out, e->attrs, "  ");
        descriptions(out, e->value_list, "  ");
    }
    for (const sigtype* t = db.types; t; t = t->next) {
        out << "sigtype " << t->name << " " << t->length << " flags " << t->flags << " (" << num(t->factor)
            << "," << num(t->offset) << ") [" << num(t->min) << "|" << num(t->max) << "] unit \"" << t->unit
            << "\" def " << num(t->default_value) << " table "
            << (t->value_list ? t->value_list->name : "none") << " vt " << t->value_type << " comment "
            << comment(t->comment) << "\n";
        values(out, t->attrs, "  ");
    }
    for (const attr_def* d = db.defs; d; d = d->next) {
        out << "def " << d->name << " obj " << d->obj << " dtyp " << d->dtyp;
        // enum_values shares its storage with min, so the type has to be tested before either is
        // read.
        if (d->dtyp == kDtypEnum)
            out << " enum " << text(d->enum_values) << " default " << text(d->default_value.text);
        else if (d->dtyp == kDtypString)
            out << " default " << text(d->default_value.text);
        else
            out << " [" << num(d->min) << "|" << num(d->max) << "] default " << num(d->default_value.number);
        out << "\n";
    }
    values(out, db.dbValues, "");
    // lines worked on a copy, so items still holds the timings and would print them again among
    // the categories.
    items.clear();
    for (const cat* c = db.categories; c; c = c->next)
        items.push_back(
            "category " + std::to_string(c->id) + " " + c->name + " " + std::to_string(c->value) + "\n");
    lines(out, items, true);
    out << "filter " << db.filter.value << "\n";
    items.clear();
    for (const c* ref = db.filter.categories; ref; ref = ref->next)
        items.push_back("  filter cat " + std::to_string(ref->act ? ref->act->id : -1) + "\n");
    lines(out, items, true);
    // The only reference list marked sortable; receivers, transmitters and access nodes keep their
    // order under anyOrder.
    refs(out, db.filter.nodes, "filter node", "  ", true);
    return out.str();
}

// Pass the code the read returned, right after that read: line and text come from the library's
// last error, whatever code is given.
std::string lastError(int code)
{
    const sig_db_error_detail_t& detail = sig_db_last_error_detail();
    return sig_db_error_text(code, detail.line, detail.text);
}

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that contains from is not
    // replaced again. from must not be empty, since an empty search would match without end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

// Changes only these three spellings, case included, and leaves the word alone elsewhere. What
// follows a match stays: with upperWord ABC, DUMMY_NODE_KORVID7 becomes DUMMY_NODE_ABC7.
std::string placeholdersInWord(std::string text, const std::string& nodeWord, const std::string& upperWord)
{
    replaceAll(text, "Korvid__XXX", nodeWord + "__XXX");
    replaceAll(text, "DUMMY_NODE_KORVID", "DUMMY_NODE_" + upperWord);
    replaceAll(text, "KORVID__INDEPENDENT_SIG_MSG", upperWord + "__INDEPENDENT_SIG_MSG");
    return text;
}

} // namespace zorov_test
