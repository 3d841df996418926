/*
 * Keeps a world's named records and a process-wide registry of record types, and writes the
 * records out as JSON. The store owns its records and hands out bare pointers, which hold until
 * the record is discarded or the store goes away. For a dump, each record supplies its type, and
 * the type's fields write their own values.
 */
#include "platform/records.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace plat {

const RecordField* RecordType::findField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

RecordRegistry& RecordRegistry::instance() {
  static RecordRegistry r;
  return r;
}

void RecordRegistry::add(std::unique_ptr<RecordType> t) {
  std::string name = t->name;
  // Adding a type under a name already taken destroys the earlier one, so pointers that find
  // returned for it no longer hold.
  byName_[name] = std::move(t);
}

const RecordType* RecordRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

RecordStore& RecordStore::install(World& world) {
  if (RecordStore* s = world.system<RecordStore>()) return *s;
  return world.addSystem(std::make_unique<RecordStore>());
}

RecordStore* RecordStore::of(const World& world) { return world.system<RecordStore>(); }

Record* RecordStore::add(std::unique_ptr<Record> record, std::string name) {
  // Names are unique within a store. On a clash the caller gets null and the record passed in is
  // destroyed on return.
  if (find(name)) return nullptr;
  record->name_ = std::move(name);
  records_.push_back(std::move(record));
  return records_.back().get();
}

void RecordStore::discard(const Record* record) {
  // Matching is by address. Erasing moves only the owning pointers, so pointers to the remaining
  // records stay valid.
  std::erase_if(records_, [record](const std::unique_ptr<Record>& r) { return r.get() == record; });
}

Record* RecordStore::find(std::string_view name) const {
  for (auto& r : records_)
    if (r->name() == name) return r.get();
  return nullptr;
}

Json RecordField::dump(const Record& r) const {
  Json out;
  write(r, out);
  return out;
}

Json dumpRecords(const World& world) {
  Json out = Json::array();
  const RecordStore* store = RecordStore::of(world);
  // A world without a store dumps as an empty array, just like a store without records.
  if (!store) return out;
  for (auto& r : store->all()) {
    Json j;
    j["type"] = r->recordType().name;
    j["name"] = r->name();
    for (auto& f : r->recordType().fields) j[f.name] = f.dump(*r);
    out.push_back(std::move(j));
  }
  return out;
}

}  // namespace plat
