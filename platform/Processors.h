#pragma once
// How many processors this process may run on: those of its affinity mask,
// which a machine's processor count overstates when the process is bound to
// some of them (taskset, a container's share). Threads beyond that number
// only take turns on the same processors.
int ProcessorCount();
