#pragma once

#include <QByteArray>
#include <QHash>

#include <cstdint>
#include <list>

// The per-address rate of submissions: a token bucket for each address, in a
// table of bounded size so that a flood of addresses cannot grow it without
// end; when full, the address seen longest ago is forgotten (its bucket would
// have refilled by then in any case, unless the table is too small).
// Not thread-safe: its owner holds a lock around it.
class SubmissionRate {
public:
    SubmissionRate(int perMinute, int burst, int tableSize);

    // Takes one token of `peer` at `nowMs` (a steady clock): 0 when allowed,
    // else the whole seconds until a token is there again (at least 1).
    int take(const QByteArray& peer, std::int64_t nowMs);

    int size() const { return int(buckets_.size()); }

private:
    struct Bucket {
        double tokens;
        std::int64_t atMs;
        std::list<QByteArray>::iterator age;
    };

    double perMs_;
    double burst_;
    int tableSize_;
    QHash<QByteArray, Bucket> buckets_;
    // Least recently seen first.
    std::list<QByteArray> ages_;
};
