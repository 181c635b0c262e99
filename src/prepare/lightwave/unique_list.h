#pragma once

#include <QList>
#include <QSet>
#include <type_traits>
#include <utility>

// Items in the order they are first added, each once: an item whose key was
// added before is dropped. The readers keep a file's references this way, and
// the missing-files check its objects and its list, so that a file named twice
// is read and shown once, where it was named first.
template <typename T, typename Key = T>
class UniqueList
{
public:
    // True when the item was new and is now kept.
    bool add(T item, const Key &key)
    {
        if (m_seen.contains(key))
            return false;
        m_seen.insert(key);
        m_items.append(std::move(item));
        return true;
    }

    bool add(const T &item) requires std::is_same_v<T, Key> { return add(item, item); }

    qsizetype size() const { return m_items.size(); }
    const QList<T> &items() const { return m_items; }
    QList<T> take() { return std::move(m_items); }

private:
    QSet<Key> m_seen;
    QList<T> m_items;
};
