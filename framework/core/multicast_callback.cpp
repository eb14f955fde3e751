/*
 * Keeps the missing-owner warning out of the template header, which then needs no logger.
 */
#include "framework/core/multicast_callback.hpp"

#include "engine/core/log.hpp"

namespace Tessel::detail {

void ReportSubscriptionWithoutOwner() {
  engine::Log::Warning("[Core] a callback was added without a live owner; it is not subscribed");
}

}  // namespace Tessel::detail
