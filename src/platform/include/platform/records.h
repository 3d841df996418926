// Data records: named, typed assets that the scene file describes in its
// "records" section and that component fields point at by name. A record is
// no component: it has no object, no moments and no place in the hierarchy;
// it lives as long as its World and is shared by every component (and every
// clone) that names it.
//
// A record type describes its fields in a static `describe` member, through
// the same field traits that components use, and registers itself:
//
//   class VehicleData : public plat::Record {
//    public:
//     PLAT_RECORD_BODY(VehicleData)
//     static void describe(plat::RecordBuilder<VehicleData>& t) {
//       t.field("vehicleName", &VehicleData::vehicleName);
//     }
//     std::string vehicleName;
//   };
//   PLAT_RECORD(VehicleData)   // in the .cpp
//
// A component field of type RecordRef<VehicleData> (or a list of them) is
// written in the scene file as the record's name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/reflect.h"
#include "platform/world.h"

namespace plat {

struct RecordType;

class Record {
 public:
  Record() = default;
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  virtual ~Record() = default;

  // Unique among the records of its World.
  const std::string& name() const { return name_; }
  virtual const RecordType& recordType() const = 0;

 private:
  friend class RecordStore;
  std::string name_;
};

struct RecordField {
  std::string name;
  std::function<void(Record&, const Json&, LoadContext&)> load;
  std::function<void(const Record&, Json&)> write;
  // The field's value as the scene file writes it.
  Json dump(const Record& r) const;
};

struct RecordType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Record>()> create;
  std::vector<RecordField> fields;

  const RecordField* findField(std::string_view n) const;
  // The name a record of this type gets when the file gives none.
  std::string defaultName() const { return "New" + name; }
};

// The process-wide table of record types, filled before main() runs.
class RecordRegistry {
 public:
  static RecordRegistry& instance();
  void add(std::unique_ptr<RecordType> t);
  const RecordType* find(std::string_view name) const;

 private:
  std::map<std::string, std::unique_ptr<RecordType>, std::less<>> byName_;
};

template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordType& t) : t_(t) {}

  template <class F>
  RecordBuilder& field(std::string name, F R::*member) {
    static_assert(ReflectableField<F>, "field type has no FieldTraits");
    RecordField f;
    f.name = std::move(name);
    f.load = [member](Record& r, const Json& j, LoadContext& ctx) {
      FieldTraits<F>::load(static_cast<R&>(r).*member, j, ctx);
    };
    f.write = [member](const Record& r, Json& out) { FieldTraits<F>::dump(static_cast<const R&>(r).*member, out); };
    t_.fields.push_back(std::move(f));
    return *this;
  }

 private:
  RecordType& t_;
};

namespace detail {
template <class R>
const RecordType& registerRecordType(const char* name) {
  static const RecordType* registered = [&] {
    auto t = std::make_unique<RecordType>();
    t->name = name;
    t->type = typeid(R);
    t->create = [] { return std::unique_ptr<Record>(new R()); };
    RecordBuilder<R> b(*t);
    R::describe(b);
    const RecordType* raw = t.get();
    RecordRegistry::instance().add(std::move(t));
    return raw;
  }();
  return *registered;
}
}  // namespace detail

template <class R>
const RecordType& recordTypeOf() {
  return detail::registerRecordType<R>(R::kRecordName);
}

#define PLAT_RECORD_BODY(Type)                                                         \
  const ::plat::RecordType& recordType() const override { return ::plat::recordTypeOf<Type>(); } \
  static constexpr const char* kRecordName = #Type;

#define PLAT_RECORD(...)                                                                          \
  namespace {                                                                                     \
  [[maybe_unused]] const ::plat::RecordType& PLAT_COMPONENT_CAT(plat_record_, __COUNTER__) =        \
      ::plat::recordTypeOf<__VA_ARGS__>();                                                        \
  }

// The records of one World. They are never removed while the World runs, so
// a RecordRef stays valid for the World's whole life.
class RecordStore : public WorldSystem {
 public:

  // The World's store, added on first use.
  static RecordStore& install(World& world);
  static RecordStore* of(const World& world);

  // Takes `record` under `name`; a name already taken is refused (null).
  Record* add(std::unique_ptr<Record> record, std::string name);
  // Drops a record nothing points at yet (a scene file that failed to load).
  void discard(const Record* record);

  Record* find(std::string_view name) const;
  const std::vector<std::unique_ptr<Record>>& all() const { return records_; }

 private:
  std::vector<std::unique_ptr<Record>> records_;
};

// A component's reference to a record of type R (or of a type derived from
// it): a shared asset, never owned and never copied.
template <class R>
class RecordRef {
 public:
  RecordRef() = default;
  explicit RecordRef(const R* r) : r_(r) {}
  const R* get() const { return r_; }
  const R* operator->() const { return r_; }
  const R& operator*() const { return *r_; }
  explicit operator bool() const { return r_ != nullptr; }
  bool operator==(const RecordRef&) const = default;

 private:
  const R* r_ = nullptr;
};

// Written as the record's name, or null for none.
template <class R>
struct FieldTraits<RecordRef<R>> {
  static void load(RecordRef<R>& v, const Json& j, LoadContext& ctx) {
    v = RecordRef<R>();
    const std::string name = value::readOptionalString(j, "expected the name of a record or null");
    if (name.empty()) return;
    const Record* r = ctx.findRecord(name);
    if (!r) throw FieldError("no record is named '" + name + "'");
    const R* typed = dynamic_cast<const R*>(r);
    if (!typed)
      throw FieldError("the record '" + name + "' is a " + r->recordType().name + ", not a " + R::kRecordName);
    v = RecordRef<R>(typed);
  }
  static void dump(const RecordRef<R>& v, Json& out) {
    if (v) value::writeString(out, v->name());
    else value::writeNull(out);
  }
  static void copy(const RecordRef<R>& s, RecordRef<R>& d, const CloneMap&) { d = s; }
};

// Every record of the World: type, name and fields, as dumpState lists them.
Json dumpRecords(const World& world);

}  // namespace plat
