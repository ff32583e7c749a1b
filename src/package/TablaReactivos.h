// The item table "Reactivos.cfg": one line per item, line n - 1 for item
// number n, fields separated by "|" and counted from 1:
//   1 entry name of the item document   5 answering-help picture number
//   2 item type                         6 status: "1" opened, "2" marked, "0"/"" not yet
//   3 carried unchanged                 7 carried unchanged
//   4 "S" when the calculator is allowed 8 score, "." decimals; empty means 0
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// An item number outside the table: "List index out of bounds (%d)" with the
// zero-based line index. The exam window catches it like any other failure.
class ListIndexError : public std::out_of_range {
public:
    explicit ListIndexError(long long index);
};

class TablaReactivos {
public:
    // Lines end with CR LF, CR or LF; blank lines (empty or blanks and tabs
    // only) are skipped, so a final line break adds no empty line.
    void Load(std::string_view text);
    // Every line in order, each followed by CR LF.
    std::string Text() const;
    void Clear() { lineas_.clear(); }

    int Count() const { return static_cast<int>(lineas_.size()); }
    bool Empty() const { return lineas_.empty(); }
    const std::string& Line(int numero) const;

    // Field k of the line as the record splitter reads it ("" past the end).
    std::string Field(int numero, int k) const;
    // Field k, or "0" when the line has fewer than k fields.
    std::string FieldOrZero(int numero, int k) const;
    // Sets field k with the record splitter (missing fields become empty) and
    // puts the joined line back.
    void PutField(int numero, int k, const std::string& texto);
    // Parts the line at every "|", appends fields "0" up to k, sets field k
    // and joins all fields with "|" between every two.
    void SetField(int numero, int k, const std::string& texto);

private:
    std::string& LineRef(int numero);
    std::vector<std::string> lineas_;
};
