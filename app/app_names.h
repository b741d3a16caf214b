#pragma once
// The names the platform knows the game by. The engine names nothing of the game: the app
// hands these to it as settings (the store's folder, the window, the render cache, the
// device services).
namespace kelvora::app {

inline constexpr const char* kDataFolder = "Kelvora";     // per-user data folder (the store)
inline constexpr const char* kWindowTitle = "Kelvora";
inline constexpr const char* kCacheFolder = "kelvora";    // per-user cache folder (rendered music)
inline constexpr const char* kCacheFolderVariable = "KELVORA_CACHE_DIR";  // moves the cache folder
inline constexpr const char* kApplicationIdentifier = "com.kelvora.game";  // store links

}  // namespace kelvora::app
