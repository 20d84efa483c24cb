/*
 * Keeps one table, made on first use, that maps handle numbers to shared images. Each function
 * holds its mutex only for the lookup or change, and the counter `next` only rises, so insert,
 * find and erase never see a number handed out twice.
 */
#include "image_table.h"

#include <cstdint>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace vsk {
namespace {

struct Table {
  std::mutex lock;
  std::unordered_map<VSK_IMAGEHANDLE, std::shared_ptr<Image>> images;
  VSK_IMAGEHANDLE next = 0;
};

Table &TheTable() {
  static Table table;
  return table;
}

}  // namespace

int32_t InsertImage(Image image, VSK_IMAGEHANDLE *handle) {
  // The image is moved into its shared_ptr before the lock is taken, so that allocation happens
  // outside the critical section.
  auto shared = std::make_shared<Image>(std::move(image));
  Table &table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  // The counter stops at its largest value instead of wrapping, so numbers stay unique; that
  // largest value itself is never handed out.
  if (table.next == std::numeric_limits<VSK_IMAGEHANDLE>::max()) return VSK_ERR_OUT_OF_MEMORY;
  const VSK_IMAGEHANDLE h = table.next++;
  table.images.emplace(h, std::move(shared));
  *handle = h;
  return VSK_OK;
}

std::shared_ptr<Image> FindImage(VSK_IMAGEHANDLE handle) {
  Table &table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.images.find(handle);
  return it == table.images.end() ? nullptr : it->second;
}

bool EraseImage(VSK_IMAGEHANDLE handle) {
  std::shared_ptr<Image> released;  // destroyed after the lock is let go
  Table &table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.images.find(handle);
  if (it == table.images.end()) return false;
  // Moving the pointer out keeps the image alive until `released` dies after the guard; a caller
  // still holding it from FindImage keeps it longer.
  released = std::move(it->second);
  table.images.erase(it);
  return true;
}

void ClearImages() {
  std::unordered_map<VSK_IMAGEHANDLE, std::shared_ptr<Image>> released;
  Table &table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  // The swap leaves the table empty, and the images are freed when `released` dies, after the lock
  // is let go.
  released.swap(table.images);
}

}  // namespace vsk
