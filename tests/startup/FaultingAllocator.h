#pragma once
// Makes the next allocation of this process fault inside the allocator while
// it holds the allocator's lock, as a damaged heap makes it do: whatever
// allocates in the process after that waits for ever.
void faultInTheNextAllocation();
