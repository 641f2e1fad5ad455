// Where a data source and its channels keep their cache files: the folder "cache" of the per-user
// application data folder, one folder per log file named by the digest of its path and its file
// name, and one file per channel named by the channel's name made safe for a file name.
#pragma once

#include "vork/base/string.h"

namespace zdm {

class LogChannel;

/// The folder "cache" of the per-user application data folder (created when missing).
vork::String cacheFolder();
/// The cache folder of the log file at the path (created with its parents); empty for an empty path.
vork::String sourceCachePath(const vork::String& path);
/// The cache file of a channel; empty when the channel has no source or the source has no file.
vork::String channelCachePath(const LogChannel& channel);
/// The file name a channel name becomes inside a source's cache folder: '"', '*', '/', ':', '<', '>',
/// '?', '\' and '|' become '_'; a name of dots only (".", "..") or an empty one has its dots made
/// '_' (and "_" for none); a name longer than 200 UTF-8 bytes keeps its first 200 bytes and gets "~"
/// and a digest word of the whole name, so every name stays one file inside the folder.
vork::String cacheFileName(const vork::String& channelName);

} // namespace zdm
