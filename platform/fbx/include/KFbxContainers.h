// The reader's string and growable array.
#pragma once

#include <string>
#include <vector>

class KString {
public:
    KString() = default;
    KString(const char* text) : text(text ? text : "") {}
    KString(std::string text) : text(std::move(text)) {}

    const char* Buffer() const { return text.c_str(); }
    operator const char*() const { return text.c_str(); }

private:
    std::string text;
};

// Out-of-range reads give a default-constructed value instead of reading out of bounds.
template <typename T>
class KArrayTemplate {
public:
    int GetCount() const { return static_cast<int>(items.size()); }
    int Add(const T& item) {
        items.push_back(item);
        return GetCount() - 1;
    }
    void Clear() { items.clear(); }
    T GetAt(int i) const { return i >= 0 && i < GetCount() ? items[static_cast<size_t>(i)] : T(); }
    T operator[](int i) const { return GetAt(i); }

private:
    std::vector<T> items;
};
