#include "server/http/SubmissionRate.h"

#include <algorithm>
#include <cmath>

SubmissionRate::SubmissionRate(int perMinute, int burst, int tableSize)
    : perMs_(std::max(perMinute, 1) / 60'000.0), burst_(std::max(burst, 1)), tableSize_(std::max(tableSize, 1))
{
}

int SubmissionRate::take(const QByteArray& peer, std::int64_t nowMs)
{
    auto found = buckets_.find(peer);
    if (found == buckets_.end()) {
        if (int(buckets_.size()) >= tableSize_) {
            buckets_.remove(ages_.front());
            ages_.pop_front();
        }
        ages_.push_back(peer);
        found = buckets_.insert(peer, Bucket{burst_, nowMs, std::prev(ages_.end())});
    } else {
        ages_.splice(ages_.end(), ages_, found->age);
        // A clock never goes back, but a caller's two readings may arrive out of order.
        const auto elapsed = std::max<std::int64_t>(nowMs - found->atMs, 0);
        found->tokens = std::min(burst_, found->tokens + double(elapsed) * perMs_);
        found->atMs = std::max(found->atMs, nowMs);
    }
    if (found->tokens >= 1.0) {
        found->tokens -= 1.0;
        return 0;
    }
    return std::max(1, int(std::ceil((1.0 - found->tokens) / perMs_ / 1000.0)));
}
