// What the platform does for each worker thread of the job runner before
// it takes its first job.
#pragma once

// Readies the calling thread, a worker of the runner, for its jobs.
void prepareWorkerThread();
