#pragma once
// A line of connections, oldest first, linked through the connections
// themselves, so that joining and leaving it allocate nothing. Not locked:
// the list that owns it guards it. Private to platform/web.

namespace web::detail {

class TConnectionLine;

// A connection's place in one line.
class TLinePlace {
 public:
  bool Listed() const { return listed_; }

 private:
  friend class TConnectionLine;
  TLinePlace* prev_ = nullptr;
  TLinePlace* next_ = nullptr;
  bool listed_ = false;
};

class TConnectionLine {
 public:
  TLinePlace* Oldest() const { return head_; }
  static TLinePlace* After(const TLinePlace& Place) { return Place.next_; }

  // To the end of the line.
  void Append(TLinePlace& Place) {
    Place.listed_ = true;
    Place.prev_ = tail_;
    Place.next_ = nullptr;
    if (tail_ != nullptr) {
      tail_->next_ = &Place;
    } else {
      head_ = &Place;
    }
    tail_ = &Place;
  }

  void Remove(TLinePlace& Place) {
    if (!Place.listed_) return;
    if (Place.prev_ != nullptr) {
      Place.prev_->next_ = Place.next_;
    } else {
      head_ = Place.next_;
    }
    if (Place.next_ != nullptr) {
      Place.next_->prev_ = Place.prev_;
    } else {
      tail_ = Place.prev_;
    }
    Place.prev_ = Place.next_ = nullptr;
    Place.listed_ = false;
  }

 private:
  TLinePlace* head_ = nullptr;
  TLinePlace* tail_ = nullptr;
};

}  // namespace web::detail
