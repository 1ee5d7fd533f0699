#pragma once

namespace orivane {

// How each of the four prompt phases ends: ESC aborts the run.
enum class PromptOutcome { Completed, Aborted };

}  // namespace orivane
