#include "tests/support/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

namespace enzsplit {
namespace {

// Descriptors start above the standard three, as the program's own would.
constexpr int kFirstDescriptor = 3;
constexpr int kMaxLinks = 40;
constexpr unsigned kKeep = static_cast<unsigned>(-1);  // SetOwner: this one stays

std::string Normal(std::string path) {
  while (path.starts_with("./") && path.size() > 2) path.erase(0, 2);
  return path;
}

std::string DirectoryOf(const std::string& path) {
  return std::string(PathBuffer(path).Directory());
}

bool Fail(int errorNumber) {
  errno = errorNumber;
  return false;
}

}  // namespace

MemoryFileSystem::MemoryFileSystem() {
  AddDirectory(".");
}

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::NewNode(FileKind kind, unsigned mode) {
  auto node = std::make_shared<Node>();
  node->kind = kind;
  node->mode = mode;
  node->owner = user_;
  node->group = userGroup_;
  node->inode = nextInode_++;
  return node;
}

void MemoryFileSystem::SetFile(const std::string& path, std::string contents) {
  SetFile(path, std::move(contents), 0644, user_, userGroup_);
}

void MemoryFileSystem::SetFile(const std::string& path, std::string contents, unsigned mode,
                               unsigned owner, unsigned group) {
  auto node = NewNode(FileKind::Regular, mode);
  node->contents = std::move(contents);
  node->owner = owner;
  node->group = group;
  nodes_[Normal(path)] = node;
}

void MemoryFileSystem::AddDirectory(const std::string& path, bool writable) {
  auto node = NewNode(FileKind::Directory, 0755);
  node->writable = writable;
  nodes_[Normal(path)] = node;
}

void MemoryFileSystem::AddLink(const std::string& path, const std::string& target) {
  auto node = NewNode(FileKind::Link, 0777);
  node->contents = target;
  nodes_[Normal(path)] = node;
}

void MemoryFileSystem::AddHardLink(const std::string& existing, const std::string& path) {
  nodes_[Normal(path)] = nodes_.at(Normal(existing));
}

void MemoryFileSystem::AddDevice(const std::string& path, Device device, std::string typed) {
  auto node = NewNode(device == Device::Disk ? FileKind::BlockDevice : FileKind::CharacterDevice,
                      device == Device::Disk ? 0660 : 0666);
  node->device = device;
  node->contents = std::move(typed);
  nodes_[Normal(path)] = node;
}

void MemoryFileSystem::AddFifo(const std::string& path, std::string waiting) {
  auto node = NewNode(FileKind::Fifo, 0644);
  node->contents = std::move(waiting);
  nodes_[Normal(path)] = node;
}

void MemoryFileSystem::SetAttributeOf(const std::string& path, const std::string& name,
                                      std::string value) {
  Find(Normal(path), true)->attributes[name] = std::move(value);
}

void MemoryFileSystem::SetUser(unsigned owner, unsigned group, bool privileged) {
  user_ = owner;
  userGroup_ = group;
  privileged_ = privileged;
}

void MemoryFileSystem::FailCall(Call call, int errorNumber, int skip) {
  faults_.push_back({call, {skip, errorNumber}});
}

bool MemoryFileSystem::Fails(Call call) {
  calls_.push_back(call);
  for (auto fault = faults_.begin(); fault != faults_.end(); ++fault) {
    if (fault->first != call) continue;
    if (fault->second.first > 0) {
      --fault->second.first;
      return false;
    }
    errno = fault->second.second;
    faults_.erase(fault);
    return true;
  }
  return false;
}

std::optional<std::string> MemoryFileSystem::Resolved(std::string path, bool followLast) const {
  path = Normal(std::move(path));
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    const auto found = nodes_.find(path);
    if (!followLast || found == nodes_.end() || found->second->kind != FileKind::Link) return path;
    const std::string& target = found->second->contents;
    path = Normal(target.starts_with('/') ? target : DirectoryOf(path) + "/" + target);
  }
  errno = ELOOP;
  return std::nullopt;
}

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::Find(const std::string& path,
                                                               bool followLast) const {
  const auto resolved = Resolved(path, followLast);
  if (!resolved) return nullptr;
  const auto found = nodes_.find(*resolved);
  if (found == nodes_.end()) {
    errno = ENOENT;
    return nullptr;
  }
  return found->second;
}

bool MemoryFileSystem::MayAddTo(const std::string& path) const {
  const auto directory = nodes_.find(Normal(DirectoryOf(path)));
  if (directory == nodes_.end()) return Fail(ENOENT);
  if (directory->second->kind != FileKind::Directory) return Fail(ENOTDIR);
  if (!directory->second->writable) return Fail(EACCES);
  const std::string normal = Normal(path);
  if (normal.size() - (normal.rfind('/') + 1) > 255) return Fail(ENAMETOOLONG);
  return true;
}

MemoryFileSystem::OpenFile* MemoryFileSystem::Lookup(int fd) {
  const int index = fd - kFirstDescriptor;
  if (index < 0 || index >= static_cast<int>(open_.size()) || !open_[index]) {
    errno = EBADF;
    return nullptr;
  }
  return &*open_[index];
}

int MemoryFileSystem::Add(OpenFile file) {
  for (std::size_t i = 0; i < open_.size(); ++i) {
    if (!open_[i]) {
      open_[i] = std::move(file);
      return static_cast<int>(i) + kFirstDescriptor;
    }
  }
  open_.push_back(std::move(file));
  return static_cast<int>(open_.size()) - 1 + kFirstDescriptor;
}

std::size_t MemoryFileSystem::Used() const {
  std::set<const Node*> counted;
  std::size_t used = 0;
  for (const auto& [path, node] : nodes_) {
    if (node->kind != FileKind::Regular) continue;
    if (counted.insert(node.get()).second) used += node->contents.size();
  }
  for (const auto& file : open_) {
    if (file && !file->node->anonymous && counted.insert(file->node.get()).second) {
      used += file->node->contents.size();
    }
  }
  return used;
}

FileStatus MemoryFileSystem::Describe(const Node& node) const {
  FileStatus status;
  status.kind = node.kind;
  status.mode = node.mode;
  status.owner = node.owner;
  status.group = node.group;
  status.device = 1;
  status.inode = node.inode;
  status.links = static_cast<unsigned long>(
      std::count_if(nodes_.begin(), nodes_.end(),
                    [&](const auto& entry) { return entry.second.get() == &node; }));
  status.size = static_cast<long long>(node.contents.size());
  return status;
}

const std::string* MemoryFileSystem::File(const std::string& path) const {
  const auto node = Find(path, true);
  if (!node || (node->kind != FileKind::Regular && node->kind != FileKind::Fifo)) return nullptr;
  return &node->contents;
}

std::map<std::string, std::string> MemoryFileSystem::Attributes(const std::string& path) const {
  const auto node = Find(path, true);
  return node ? node->attributes : std::map<std::string, std::string>{};
}

std::vector<std::string> MemoryFileSystem::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [path, node] : nodes_) {
    if (path != ".") paths.push_back(path);
  }
  return paths;
}

int MemoryFileSystem::OpenCount() const {
  return static_cast<int>(
      std::count_if(open_.begin(), open_.end(), [](const auto& file) { return file.has_value(); }));
}

std::optional<FileStatus> MemoryFileSystem::StatusAt(const std::string& path,
                                                     bool followLinks) const {
  const auto node = Find(path, followLinks);
  if (!node) return std::nullopt;
  return Describe(*node);
}

namespace {

// Whether the owner, group or other bits of `mode` allow `access` to this user.
bool Permits(unsigned mode, unsigned owner, unsigned group, unsigned user, unsigned userGroup,
             Access access) {
  const unsigned bit = access == Access::Read ? 4 : 2;
  if (owner == user) return (mode >> 6) & bit;
  if (group == userGroup) return (mode >> 3) & bit;
  return mode & bit;
}

}  // namespace

int MemoryFileSystem::OpenForReading(const char* path) {
  if (Fails(Call::OpenForReading)) return -1;
  const auto node = Find(path, true);
  if (!node) return -1;
  if (!privileged_ &&
      !Permits(node->mode, node->owner, node->group, user_, userGroup_, Access::Read)) {
    errno = EACCES;
    return -1;
  }
  return Add({node, 0, false});
}

int MemoryFileSystem::OpenStandardInput() {
  if (Fails(Call::OpenStandardInput)) return -1;
  const auto node = Find("/dev/stdin", true);
  if (!node) {
    errno = EBADF;
    return -1;
  }
  return Add({node, 0, false});
}

int MemoryFileSystem::CreateForWriting(const char* path) {
  if (Fails(Call::CreateForWriting)) return -1;
  const auto resolved = Resolved(path, true);
  if (!resolved) return -1;
  auto found = nodes_.find(*resolved);
  if (found == nodes_.end()) {
    if (!MayAddTo(*resolved)) return -1;
    found = nodes_.emplace(*resolved, NewNode(FileKind::Regular, NewFileMode())).first;
  } else if (found->second->kind == FileKind::Directory) {
    errno = EISDIR;
    return -1;
  } else if (!privileged_ && !Permits(found->second->mode, found->second->owner,
                                      found->second->group, user_, userGroup_, Access::Write)) {
    errno = EACCES;
    return -1;
  } else if (found->second->kind == FileKind::Regular) {
    found->second->contents.clear();
  }
  return Add({found->second, 0, true});
}

int MemoryFileSystem::OpenForWriting(const char* path) {
  if (Fails(Call::OpenForWriting)) return -1;
  const auto node = Find(path, true);
  if (!node) return -1;
  if (node->kind == FileKind::Directory) {
    errno = EISDIR;
    return -1;
  }
  return Add({node, 0, true});
}

int MemoryFileSystem::OpenForUpdating(const char* path) {
  if (Fails(Call::OpenForUpdating)) return -1;
  const auto node = Find(path, true);
  if (!node) return -1;
  if (node->kind == FileKind::Directory) {
    errno = EISDIR;
    return -1;
  }
  if (!privileged_ &&
      (!Permits(node->mode, node->owner, node->group, user_, userGroup_, Access::Read) ||
       !Permits(node->mode, node->owner, node->group, user_, userGroup_, Access::Write))) {
    errno = EACCES;
    return -1;
  }
  return Add({node, 0, true, true});
}

int MemoryFileSystem::CreateNew(const char* path) {
  if (Fails(Call::CreateNew)) return -1;
  if (nodes_.count(Normal(path)) > 0) {
    errno = EEXIST;
    return -1;
  }
  if (!MayAddTo(path)) return -1;
  auto node = NewNode(FileKind::Regular, 0600);
  nodes_[Normal(path)] = node;
  return Add({node, 0, true, true});
}

int MemoryFileSystem::MakeAnonymous() {
  if (Fails(Call::MakeAnonymous)) return -1;
  auto node = NewNode(FileKind::Regular, 0600);
  node->anonymous = true;
  return Add({node, 0, true, true});
}

int MemoryFileSystem::Seek(int fd, long long offset) {
  if (Fails(Call::Seek)) return -1;
  OpenFile* file = Lookup(fd);
  if (file == nullptr) return -1;
  if (offset < 0) {
    errno = EINVAL;
    return -1;
  }
  file->position = static_cast<std::size_t>(offset);
  return 0;
}

int MemoryFileSystem::Truncate(int fd, long long length) {
  if (Fails(Call::Truncate)) return -1;
  OpenFile* file = Lookup(fd);
  if (file == nullptr) return -1;
  if (!file->writing || file->node->kind != FileKind::Regular || length < 0) {
    errno = EINVAL;
    return -1;
  }
  file->node->contents.resize(static_cast<std::size_t>(length));
  return 0;
}

int MemoryFileSystem::TakeLock(int fd, int heldError) {
  OpenFile* file = Lookup(fd);
  if (file == nullptr) return -1;
  const auto holder = file->node->lockHolder.lock();
  if (holder && holder != file->description) {
    errno = heldError;
    return -1;
  }
  file->node->lockHolder = file->description;
  return 0;
}

int MemoryFileSystem::Lock(int fd) {
  if (Fails(Call::Lock)) return -1;
  return TakeLock(fd, EDEADLK);
}

int MemoryFileSystem::TryLock(int fd) {
  if (Fails(Call::TryLock)) return -1;
  return TakeLock(fd, EWOULDBLOCK);
}

int MemoryFileSystem::Duplicate(int fd) {
  if (Fails(Call::Duplicate)) return -1;
  const OpenFile* file = Lookup(fd);
  if (file == nullptr) return -1;
  return Add(*file);
}

int MemoryFileSystem::SyncDirectory(const char* path) {
  if (Fails(Call::SyncDirectory)) return -1;
  const auto node = Find(path, true);
  if (!node) return -1;
  if (node->kind != FileKind::Directory) {
    errno = ENOTDIR;
    return -1;
  }
  return 0;
}

long MemoryFileSystem::Read(int fd, char* buffer, std::size_t size) {
  if (Fails(Call::Read)) return -1;
  OpenFile* file = Lookup(fd);
  if (file == nullptr) return -1;
  if (!file->reading) {
    errno = EBADF;
    return -1;
  }
  if (file->node->kind == FileKind::Directory) {
    errno = EISDIR;
    return -1;
  }
  std::string& contents = file->node->contents;
  if (readLimit_ > 0) size = std::min(size, readLimit_);
  const std::size_t n = std::min(size, contents.size() - std::min(file->position, contents.size()));
  std::memcpy(buffer, contents.data() + file->position, n);
  // What is read from a FIFO or a terminal is gone: a second reader finds only what was not
  // read yet.
  if (file->node->kind == FileKind::Fifo || file->node->device == Device::Terminal) {
    contents.erase(0, n);
  } else {
    file->position += n;
  }
  return static_cast<long>(n);
}

long MemoryFileSystem::Write(int fd, std::string_view bytes) {
  if (Fails(Call::Write)) return -1;
  OpenFile* file = Lookup(fd);
  if (file == nullptr) return -1;
  if (!file->writing) {
    errno = EBADF;
    return -1;
  }
  Node& node = *file->node;
  if (node.kind == FileKind::CharacterDevice || node.kind == FileKind::BlockDevice) {
    if (node.device == Device::Full) {
      errno = ENOSPC;
      return -1;
    }
    return static_cast<long>(bytes.size());
  }
  const std::size_t end = file->position + bytes.size();
  if (capacity_ > 0 && node.kind == FileKind::Regular && !node.anonymous &&
      end > node.contents.size()) {
    const std::size_t used = Used();
    const std::size_t room = capacity_ > used ? capacity_ - used : 0;
    const std::size_t growth = end - node.contents.size();
    if (growth > room) {
      if (room == 0 && file->position >= node.contents.size()) {
        errno = ENOSPC;
        return -1;
      }
      bytes = bytes.substr(0, bytes.size() - (growth - room));
    }
  }
  if (node.contents.size() < file->position + bytes.size()) {
    node.contents.resize(file->position + bytes.size());
  }
  node.contents.replace(file->position, bytes.size(), bytes);
  file->position += bytes.size();
  return static_cast<long>(bytes.size());
}

int MemoryFileSystem::Sync(int fd) {
  if (Fails(Call::Sync)) return -1;
  if (Lookup(fd) == nullptr) return -1;
  return 0;
}

int MemoryFileSystem::Close(int fd) {
  if (Fails(Call::Close)) {
    // Linux releases the descriptor even when close reports a failure.
    if (Lookup(fd) != nullptr) open_[fd - kFirstDescriptor].reset();
    return -1;
  }
  if (Lookup(fd) == nullptr) return -1;
  open_[fd - kFirstDescriptor].reset();
  return 0;
}

int MemoryFileSystem::Status(const char* path, FileStatus& status) {
  if (Fails(Call::Status)) return -1;
  const auto node = Find(path, true);
  if (!node) return -1;
  status = Describe(*node);
  return 0;
}

int MemoryFileSystem::LinkStatus(const char* path, FileStatus& status) {
  if (Fails(Call::LinkStatus)) return -1;
  const auto node = Find(path, false);
  if (!node) return -1;
  status = Describe(*node);
  return 0;
}

int MemoryFileSystem::StatusOf(int fd, FileStatus& status) {
  if (Fails(Call::StatusOf)) return -1;
  const OpenFile* file = Lookup(fd);
  if (file == nullptr) return -1;
  status = Describe(*file->node);
  return 0;
}

int MemoryFileSystem::ReadLink(const char* path, PathBuffer& target) {
  if (Fails(Call::ReadLink)) return -1;
  const auto node = Find(path, false);
  if (!node) return -1;
  if (node->kind != FileKind::Link) {
    errno = EINVAL;
    return -1;
  }
  if (!target.Assign(node->contents)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  return 0;
}

int MemoryFileSystem::CheckAccess(const char* path, Access access) {
  if (Fails(Call::CheckAccess)) return -1;
  const auto node = Find(path, true);
  if (!node) return -1;
  if (privileged_ || Permits(node->mode, node->owner, node->group, user_, userGroup_, access)) {
    return 0;
  }
  errno = EACCES;
  return -1;
}

std::shared_ptr<MemoryFileSystem::Node> MemoryFileSystem::NewFileIn(const std::string& path,
                                                                    unsigned mode) {
  const auto directory = nodes_.at(Normal(DirectoryOf(path)));
  const auto inherited = directory->attributes.find("system.posix_acl_default");
  const bool hasDefaultAcl = inherited != directory->attributes.end();
  auto node = NewNode(FileKind::Regular, hasDefaultAcl ? mode : mode & ~creationMask_);
  if (hasDefaultAcl) node->attributes["system.posix_acl_access"] = inherited->second;
  return node;
}

std::string MemoryFileSystem::UniqueName(std::string pattern) {
  do {
    const std::string number = std::to_string(100000 + ++temporaries_);
    pattern.replace(pattern.size() - 6, 6, number.substr(number.size() - 6));
  } while (nodes_.count(Normal(pattern)) > 0);
  return pattern;
}

bool MemoryFileSystem::Named(const Node& node) const {
  return std::any_of(nodes_.begin(), nodes_.end(),
                     [&](const auto& entry) { return entry.second.get() == &node; });
}

int MemoryFileSystem::MakeUnnamedTemporary(const PathBuffer& path, unsigned mode) {
  if (Fails(Call::MakeUnnamedTemporary)) return -1;
  if (!unnamedTemporaries_) {
    errno = EOPNOTSUPP;
    return -1;
  }
  const std::string name(path.view());
  if (!MayAddTo(name)) return -1;
  return Add({NewFileIn(name, mode), 0, true, true});
}

int MemoryFileSystem::MakeTemporary(PathBuffer& path, unsigned mode) {
  if (Fails(Call::MakeTemporary)) return -1;
  std::string name(path.view());
  if (!MayAddTo(name)) return -1;
  if (name.ends_with("XXXXXX")) {
    name = UniqueName(name);
  } else if (nodes_.count(Normal(name)) > 0) {
    errno = EEXIST;
    return -1;
  }
  path.Assign(name);
  auto node = NewFileIn(name, mode);
  nodes_[Normal(name)] = node;
  return Add({node, 0, true, true});
}

int MemoryFileSystem::LinkUnnamed(int fd, const char* path) {
  if (Fails(Call::LinkUnnamed)) return -1;
  const OpenFile* file = Lookup(fd);
  if (file == nullptr) return -1;
  if (nodes_.count(Normal(path)) > 0) {
    errno = EEXIST;
    return -1;
  }
  if (!MayAddTo(path)) return -1;
  nodes_[Normal(path)] = file->node;
  return 0;
}

int MemoryFileSystem::NameTemporary(int fd, PathBuffer& path) {
  if (Fails(Call::NameTemporary)) return -1;
  const OpenFile* file = Lookup(fd);
  if (file == nullptr) return -1;
  if (Named(*file->node)) return 0;
  std::string name(path.view());
  if (!name.ends_with("XXXXXX")) {
    errno = EINVAL;
    return -1;
  }
  if (!MayAddTo(name)) return -1;
  name = UniqueName(name);
  path.Assign(name);
  nodes_[Normal(name)] = file->node;
  return 0;
}

int MemoryFileSystem::SetOwner(int fd, unsigned owner, unsigned group) {
  if (Fails(Call::SetOwner)) return -1;
  OpenFile* file = Lookup(fd);
  if (file == nullptr) return -1;
  Node& node = *file->node;
  const unsigned newOwner = owner == kKeep ? node.owner : owner;
  const unsigned newGroup = group == kKeep ? node.group : group;
  if (!privileged_ && (node.owner != user_ || newOwner != node.owner ||
                       (newGroup != node.group && newGroup != userGroup_))) {
    errno = EPERM;
    return -1;
  }
  node.owner = newOwner;
  node.group = newGroup;
  // As Linux does, for root too: a new owner does not inherit the right to run as the old one.
  if (node.kind == FileKind::Regular) {
    node.mode &= ~04000u;
    if (node.mode & 010) node.mode &= ~02000u;
  }
  return 0;
}

int MemoryFileSystem::SetMode(int fd, unsigned mode) {
  if (Fails(Call::SetMode)) return -1;
  OpenFile* file = Lookup(fd);
  if (file == nullptr) return -1;
  Node& node = *file->node;
  if (!privileged_ && node.owner != user_) {
    errno = EPERM;
    return -1;
  }
  if (!privileged_ && node.group != userGroup_) mode &= ~02000u;
  node.mode = mode & 07777;
  return 0;
}

long MemoryFileSystem::ListAttributes(const char* path, char* buffer, std::size_t size) {
  if (Fails(Call::ListAttributes)) return -1;
  const auto node = Find(path, true);
  if (!node) return -1;
  std::string names;
  for (const auto& [name, value] : node->attributes) names += name + '\0';
  if (size == 0) return static_cast<long>(names.size());
  if (size < names.size()) {
    errno = ERANGE;
    return -1;
  }
  std::memcpy(buffer, names.data(), names.size());
  return static_cast<long>(names.size());
}

long MemoryFileSystem::GetAttribute(const char* path, const char* name, char* buffer,
                                    std::size_t size) {
  if (Fails(Call::GetAttribute)) return -1;
  const auto node = Find(path, true);
  if (!node) return -1;
  const auto found = node->attributes.find(name);
  if (found == node->attributes.end()) {
    errno = ENODATA;
    return -1;
  }
  if (size < found->second.size()) {
    errno = ERANGE;
    return -1;
  }
  std::memcpy(buffer, found->second.data(), found->second.size());
  return static_cast<long>(found->second.size());
}

int MemoryFileSystem::SetAttribute(int fd, const char* name, std::string_view value) {
  if (Fails(Call::SetAttribute)) return -1;
  OpenFile* file = Lookup(fd);
  if (file == nullptr) return -1;
  const std::string_view key = name;
  if (!privileged_ && (key.starts_with("trusted.") || key.starts_with("security."))) {
    errno = EPERM;
    return -1;
  }
  file->node->attributes[std::string(key)] = std::string(value);
  return 0;
}

int MemoryFileSystem::RemoveAttribute(int fd, const char* name) {
  if (Fails(Call::RemoveAttribute)) return -1;
  OpenFile* file = Lookup(fd);
  if (file == nullptr) return -1;
  if (file->node->attributes.erase(name) == 0) {
    errno = ENODATA;
    return -1;
  }
  return 0;
}

int MemoryFileSystem::Rename(const char* from, const char* to) {
  if (Fails(Call::Rename)) return -1;
  const auto source = nodes_.find(Normal(from));
  if (source == nodes_.end()) {
    errno = ENOENT;
    return -1;
  }
  if (!MayAddTo(to)) return -1;
  const auto target = nodes_.find(Normal(to));
  if (target != nodes_.end() && target->second->kind == FileKind::Directory &&
      source->second->kind != FileKind::Directory) {
    errno = EISDIR;
    return -1;
  }
  auto node = source->second;
  nodes_.erase(source);
  nodes_[Normal(to)] = std::move(node);
  return 0;
}

int MemoryFileSystem::Remove(const char* path) {
  if (Fails(Call::Remove)) return -1;
  const auto found = nodes_.find(Normal(path));
  if (found == nodes_.end()) {
    errno = ENOENT;
    return -1;
  }
  if (found->second->kind == FileKind::Directory) {
    errno = EISDIR;
    return -1;
  }
  if (!MayAddTo(path)) return -1;
  nodes_.erase(found);
  return 0;
}

}  // namespace enzsplit
