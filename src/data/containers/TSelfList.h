#pragma once
// TSelfList: an ordered list that owns its elements; removing an element
// (one by one or by Clear) frees it. No lock of its own: the owner guards it.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace pravex {

template <typename T>
class TSelfList {
public:
    // Appends and returns the index of the new element.
    std::size_t Add(std::unique_ptr<T> item) {
        items_.push_back(std::move(item));
        return items_.size() - 1;
    }
    void Insert(std::size_t index, std::unique_ptr<T> item) {
        items_.insert(items_.begin() + std::ptrdiff_t(index), std::move(item));
    }
    // Frees the element at index (ignored when out of range).
    void Delete(std::size_t index) {
        if (index < items_.size()) items_.erase(items_.begin() + std::ptrdiff_t(index));
    }
    void Clear() { items_.clear(); }

    std::size_t Count() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }
    T* Items(std::size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace pravex
