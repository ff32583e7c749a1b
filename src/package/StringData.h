// Delimited records: a record of fields separated by one character (the item
// table's "|" lines, the "," value and answer lists of item documents, the
// area lines of the score summary), split into fields numbered from 1, read,
// replaced and joined again.
//
// Splitting: a delimiter at the very end adds no empty last field, two
// delimiters in a row give an empty field, and a non-empty field that begins
// with "#" is a comment and is left out. Joining: empty fields before the
// first non-empty one leave no trace; later empty fields stay as empty places.
// With a delimiter longer than one character a field ends where the delimiter
// begins but only its first character is skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The fields of a record.
std::vector<std::string> DivideRegistro(std::string_view record, std::string_view delimiter);
std::string UneRegistro(const std::vector<std::string>& fields, std::string_view delimiter);

class TStringData {
public:
    std::string Delimitador = ",";

    // Sets Delimitador, then splits the record; false (and no fields) for the
    // empty record.
    bool SetText(std::string_view record, std::string_view delimiter);
    // Splits the record with the current Delimitador.
    void Parse(std::string_view record);

    // Field i (from 1); the empty text when there is no field i.
    std::string Field(int i) const;
    // Replaces field i when it exists.
    void SetField(int i, std::string_view text);
    // Replaces field i, first appending empty fields up to i - 1 when there
    // are fewer fields. Always true.
    bool PutField(int i, std::string_view text);
    void AddField(std::string_view text);
    // Removes field i when it exists; later fields move down.
    void DeleteField(int i);
    std::string Join() const;
    int Count() const { return static_cast<int>(fields_.size()); }
    // The record last given to SetText or Parse.
    const std::string& Text() const { return text_; }

private:
    std::vector<std::string> fields_;
    std::string text_;
};

// The same rules as a plain object created in code.
class TMyStringData {
public:
    explicit TMyStringData(std::string_view delimiter = ",") : data_() { data_.Delimitador = delimiter; }

    // Takes the delimiter and splits the record; false for the empty record.
    bool Parse(std::string_view record, std::string_view delimiter) {
        return data_.SetText(record, delimiter);
    }
    std::string Field(int i) const { return data_.Field(i); }
    bool PutField(int i, std::string_view text) { return data_.PutField(i, text); }
    std::string Join() const { return data_.Join(); }
    int Count() const { return data_.Count(); }
    const std::string& Delimiter() const { return data_.Delimitador; }
    const std::string& Text() const { return data_.Text(); }

private:
    TStringData data_;
};
