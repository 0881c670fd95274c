#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// An ordered list of byte strings with Name=Value access. Names and
// IndexOf compare without regard to case (ASCII letters). Controls mirror
// their items through OnChange, which runs after every change unless an
// update is in progress (then once, at the outermost EndUpdate).
class TStringList {
public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> lines);
    TStringList(const TStringList& other);
    TStringList& operator=(const TStringList& other);

    int Count() const { return static_cast<int>(m_lines.size()); }
    bool IsEmpty() const { return m_lines.empty(); }
    // Index checks raise EListError "List index out of bounds (N)".
    const std::string& operator[](int index) const { return Strings(index); }
    const std::string& Strings(int index) const;
    void Put(int index, std::string line);

    int Add(std::string line);
    void Insert(int index, std::string line);
    void Delete(int index);
    void Clear();
    void AddStrings(const TStringList& other);
    // Copies the lines (not the OnChange handler).
    void Assign(const TStringList& other);

    int IndexOf(std::string_view line) const;
    // The part before the first '=' ("" for a line without one), and the part after it.
    std::string Names(int index) const;
    std::string ValueFromIndex(int index) const;
    int IndexOfName(std::string_view name) const;
    std::string Values(std::string_view name) const;
    // Replaces the value of the first line with that name, or adds a line;
    // an empty value deletes the line, as the classic lists do.
    void SetValues(std::string_view name, std::string_view value);

    // Orders the lines by CompareText; equal lines keep their order.
    void Sort();

    // Every line followed by CR LF.
    std::string Text() const;
    // Splits at CR LF, LF or CR; a final line break adds no empty line.
    void SetText(std::string_view text);
    // Lines joined by `delimiter`, without quoting.
    std::string Join(std::string_view delimiter) const;

    void BeginUpdate();
    void EndUpdate();
    std::function<void()> OnChange;

    bool operator==(const TStringList& other) const { return m_lines == other.m_lines; }
    std::vector<std::string>::const_iterator begin() const { return m_lines.begin(); }
    std::vector<std::string>::const_iterator end() const { return m_lines.end(); }
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    void Check(int index, int limit) const;
    void Changed();

    std::vector<std::string> m_lines;
    int m_updateCount = 0;
    bool m_changedDuringUpdate = false;
};

} // namespace plat
