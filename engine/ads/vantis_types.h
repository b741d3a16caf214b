#pragma once
// The Vantis network's errors and completion states.
namespace kelvora {

enum class VantisInitializationError { InvalidArgument, NoConnection, Internal };
enum class VantisLoadError { NotInitialized, NoFill, NoConnection, InvalidPlacement };
enum class VantisShowError { NotInitialized, NotReady, AlreadyShowing, VideoFailed };
// How a shown ad ended: watched to the end, skipped, or the network cannot tell.
enum class VantisCompletionState { Completed, Skipped, Unknown };

const char* completionStateName(VantisCompletionState state);

}  // namespace kelvora
