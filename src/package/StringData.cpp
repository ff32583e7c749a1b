/*
 * Splits records into fields and joins them back; TStringData keeps the last record in text_ and
 * its split fields in fields_, so that Field, SetField, PutField and DeleteField work on those
 * fields and Join rebuilds a record from them with Delimitador.
 */
#include "StringData.h"

std::vector<std::string> DivideRegistro(std::string_view record, std::string_view delimiter) {
    std::vector<std::string> fields;
    if (record.empty()) return fields;
    if (delimiter.empty()) {
        // Nothing to split at: the record is one field.
        if (record.front() != '#') fields.emplace_back(record);
        return fields;
    }
    std::string_view rest = record;
    bool found;
    // Each pass takes the text up to the next delimiter, and the loop stops once no delimiter is
    // left or nothing follows the last one. Thus "a,,b," gives "a", "" and "b", and "#x,y" gives
    // only "y".
    do {
        const size_t at = rest.find(delimiter);
        found = at != std::string_view::npos;
        std::string_view field = found ? rest.substr(0, at) : rest;
        rest = found ? rest.substr(at + 1) : std::string_view();
        if (field.empty() || field.front() != '#') fields.emplace_back(field);
    } while (found && !rest.empty());
    return fields;
}

std::string UneRegistro(const std::vector<std::string>& fields, std::string_view delimiter) {
    std::string out;
    for (const auto& f : fields) {
        if (out.empty()) {
            out = f;
        } else {
            out.append(delimiter);
            out.append(f);
        }
    }
    return out;
}

bool TStringData::SetText(std::string_view record, std::string_view delimiter) {
    Delimitador = delimiter;
    Parse(record);
    // A record made only of comment fields, such as "#x", still reports true although it gives no
    // fields.
    return !record.empty();
}

void TStringData::Parse(std::string_view record) {
    text_ = record;
    fields_ = DivideRegistro(record, Delimitador);
}

std::string TStringData::Field(int i) const {
    if (i < 1 || i > Count()) return {};
    return fields_[static_cast<size_t>(i - 1)];
}

void TStringData::SetField(int i, std::string_view text) {
    if (i >= 1 && i <= Count()) fields_[static_cast<size_t>(i - 1)] = text;
}

bool TStringData::PutField(int i, std::string_view text) {
    // A number below 1 changes nothing and still reports true.
    if (i < 1) return true;
    if (i > Count()) fields_.resize(static_cast<size_t>(i));
    fields_[static_cast<size_t>(i - 1)] = text;
    return true;
}

void TStringData::AddField(std::string_view text) { fields_.emplace_back(text); }

void TStringData::DeleteField(int i) {
    if (i >= 1 && i <= Count()) fields_.erase(fields_.begin() + (i - 1));
}

std::string TStringData::Join() const { return UneRegistro(fields_, Delimitador); }
