// The messages of one kind of record window: plain text numbers, so that each file kind's id
// header can hold its set as one constant.
#ifndef ORVANA_MASTERS_RECORD_MESSAGES_H
#define ORVANA_MASTERS_RECORD_MESSAGES_H

// The messages of one kind of record window (text numbers), written with designated initializers.
struct RecordMessages {
  int unsavedChanges = 0;   // asked on close with unsaved edits (Yes / No)
  int deleteConfirm = 0;    // asked before a delete, followed by the key (OK / Cancel)
  int saveFailed = 0;       // general error after a failed save
  int nothingSelected = 0;  // input error: delete or lead-on with no selection
  int hasActivity = 0;      // input error: the record may not be deleted; 0 = no such rule
  int emptyList = 0;        // input error: navigation on an empty selector
  int noPrevious = 0;
  int noNext = 0;
  int deleteConcurrency = 9174;  // file error when the record changed before a delete
};

#endif  // ORVANA_MASTERS_RECORD_MESSAGES_H
