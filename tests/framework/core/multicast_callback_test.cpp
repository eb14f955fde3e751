// Multicast callbacks: subscription order, and changes made by the callbacks while raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/multicast_callback.hpp"

TEST(MulticastCallback, RaisesInOrderAndToleratesChangesWhileRaised) {
  Tessel::MulticastCallback<int> callback;
  callback.Invoke(1);  // nobody subscribed: nothing happens

  std::vector<std::string> calls;
  int owner = 0;
  Tessel::MulticastCallback<int>::Subscription second = 0;
  Tessel::MulticastCallback<int>::Subscription first = callback.Add([&](int v) {
    calls.push_back("first " + std::to_string(v));
    callback.Remove(first);   // removes itself
    callback.Remove(second);  // and one that has not run yet
    callback.Add([&](int) { calls.push_back("added while raised"); });
  });
  second = callback.Add([&](int) { calls.push_back("second"); });
  callback.Add(&owner, [&](int v) { calls.push_back("owned " + std::to_string(v)); });

  callback.Invoke(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 5", "owned 5"}));
  calls.clear();
  callback.Invoke(6);
  EXPECT_EQ(calls, (std::vector<std::string>{"owned 6", "added while raised"}));

  callback.Remove(&owner);
  EXPECT_EQ(callback.Count(), 1);
}
