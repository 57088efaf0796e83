#pragma once
// The rows of a list rebuilt from the configuration, kept by identity (a
// binding id, a pack id): a pass over the list asks `keep` for each item in
// order, which makes the row of a new item and updates a kept one in place,
// and `sweep` then hands each row the pass did not ask for to its owner, which
// deletes it (`deleteLater`, perhaps after animating it out) or keeps it.

#include <functional>
#include <map>
#include <set>
#include <utility>

namespace velorin {

template <typename Key, typename Row>
class KeptRows {
public:
    // The row of `key`: made by `make` when there is none, else handed to
    // `update`. None for a key this pass has already kept (an item listed twice shows once).
    template <typename Make, typename Update>
    Row* keep(const Key& key, Make&& make, Update&& update) {
        if (!passed_.insert(key).second) return nullptr;
        Row*& row = rows_[key];
        if (row) {
            update(*row);
        } else {
            row = make();
        }
        return row;
    }

    // Ends the pass: each row it did not keep goes to `left`, which answers
    // whether the row is dropped (the owner deletes it) or stays, unlisted.
    void sweep(const std::function<bool(const Key& key, Row* row)>& left) {
        for (auto it = rows_.begin(); it != rows_.end();) {
            if (!passed_.contains(it->first) && left(it->first, it->second)) {
                it = rows_.erase(it);
            } else {
                ++it;
            }
        }
        passed_.clear();
    }
    // Drops every row, each handed to `drop`.
    void clear(const std::function<void(Row* row)>& drop) {
        for (auto& [key, row] : rows_) drop(row);
        rows_.clear();
        passed_.clear();
    }

    Row* find(const Key& key) const {
        auto it = rows_.find(key);
        return it == rows_.end() ? nullptr : it->second;
    }
    const std::map<Key, Row*>& rows() const { return rows_; }

private:
    std::map<Key, Row*> rows_;
    std::set<Key> passed_;
};

}  // namespace velorin
