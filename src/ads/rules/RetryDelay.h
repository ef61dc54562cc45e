// How long the game waits before it asks again for a rewarded video that failed to load.
#pragma once

// Seconds before the next try after `failures` failed loads in a row (1, 2, ...): doubling from 5
// s, never more than two minutes.
float RetryDelaySeconds(int failures);
