// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers

// Package kolthelp reads help files that kolt compiled, through
// libkolt-help's C interface.
//
// Open opens a help file on disk and FromBytes one held in memory. A File
// finds a Topic by its context number (File.Topic) or walks them all in
// file order (File.Topics). A Topic holds its paragraphs and
// cross-references as Go values and lays its text out as kolt's viewer
// does at a width (Topic.Layout). Every failure is an *Error with the
// library's message; errors.Is tells its kind (ErrNoSuchTopic, ErrDamaged,
// ...).
//
// A File may be used from several goroutines at once. Close waits for the
// calls that other goroutines are making on it; calls after it give
// ErrClosed. A File that is no longer reachable is closed by a finaliser,
// and a Topic keeps its File reachable.
//
// The package links libkolt-help as pkg-config's kolt-help says (Debian's
// libkolt-help-dev); PKG_CONFIG_PATH finds one installed elsewhere.
package kolthelp

/*
#cgo pkg-config: kolt-help
#include <stdlib.h>
#include <kolt/help.h>
*/
import "C"

import (
	"runtime"
	"strings"
	"sync"
	"unsafe"
)

// Status is why a call failed, as the C interface says.
type Status int

// The statuses of kolt/help.h.
const (
	StatusOK              Status = C.KOLT_HELP_OK
	StatusCannotOpen      Status = C.KOLT_HELP_CANNOT_OPEN
	StatusCannotRead      Status = C.KOLT_HELP_CANNOT_READ
	StatusNotHelpFile     Status = C.KOLT_HELP_NOT_HELP_FILE
	StatusDamaged         Status = C.KOLT_HELP_DAMAGED
	StatusNoSuchTopic     Status = C.KOLT_HELP_NO_SUCH_TOPIC
	StatusInvalidArgument Status = C.KOLT_HELP_INVALID_ARGUMENT
	StatusInvalidHandle   Status = C.KOLT_HELP_INVALID_HANDLE
	StatusOutOfMemory     Status = C.KOLT_HELP_OUT_OF_MEMORY
	StatusFailedOpen      Status = C.KOLT_HELP_FAILED_OPEN
)

// UnresolvedTarget is the target of a cross-reference to a name that the
// help source never defined.
const UnresolvedTarget = C.KOLT_HELP_UNRESOLVED_TARGET

// String is the status's short English name, such as "damaged help file".
func (s Status) String() string {
	return C.GoString(C.kolt_help_status_text(C.kolt_help_status(s)))
}

// Error is a failed call: its Status and the library's Message, such as
// "No topic has the context number 7.".
type Error struct {
	Status  Status
	Message string
}

func (e *Error) Error() string { return e.Message }

// Is makes errors.Is(err, ErrNoSuchTopic) and the like true for every
// error of that status.
func (e *Error) Is(target error) bool {
	other, ok := target.(*Error)
	return ok && other.Status == e.Status
}

// One error of each kind, for errors.Is.
var (
	ErrCannotOpen      = &Error{StatusCannotOpen, "Could not open the help file."}
	ErrCannotRead      = &Error{StatusCannotRead, "Could not read the help file."}
	ErrNotHelpFile     = &Error{StatusNotHelpFile, "Not a help file."}
	ErrDamaged         = &Error{StatusDamaged, "Damaged help file."}
	ErrNoSuchTopic     = &Error{StatusNoSuchTopic, "No topic has the context number."}
	ErrInvalidArgument = &Error{StatusInvalidArgument, "Invalid argument."}
	ErrOutOfMemory     = &Error{StatusOutOfMemory, "Out of memory."}
	// ErrClosed is what a call on a closed File gives.
	ErrClosed = &Error{StatusInvalidHandle, "The help file is closed."}
)

// LibraryVersion is the version of the libkolt-help linked, as "1.2.0".
func LibraryVersion() string {
	return C.GoString(C.kolt_help_version())
}

// call runs a C call and, if it fails, reads the handle's message for this
// thread. The goroutine keeps its thread in between, since the library
// keeps each thread's last message.
func call(do func() C.kolt_help_status, message func() *C.char) error {
	runtime.LockOSThread()
	defer runtime.UnlockOSThread()
	status := do()
	if status == C.KOLT_HELP_OK {
		return nil
	}
	text := C.GoString(message())
	if text == "" {
		text = Status(status).String()
	}
	return &Error{Status(status), text}
}

// File is an open help file.
type File struct {
	mu  sync.RWMutex // read-held by each call, write-held by Close
	raw *C.kolt_help_file
}

// Open opens the help file at path and reads its header and index.
func Open(path string) (*File, error) {
	if strings.IndexByte(path, 0) >= 0 {
		return nil, &Error{StatusInvalidArgument, "The path holds a NUL byte."}
	}
	name := C.CString(path)
	defer C.free(unsafe.Pointer(name))
	return adopt(func(raw **C.kolt_help_file) C.kolt_help_status { return C.kolt_help_open(name, raw) })
}

// FromBytes reads a help file held in memory; the bytes are copied.
func FromBytes(data []byte) (*File, error) {
	var first unsafe.Pointer
	if len(data) > 0 {
		first = unsafe.Pointer(&data[0])
	}
	return adopt(func(raw **C.kolt_help_file) C.kolt_help_status {
		return C.kolt_help_open_bytes(first, C.size_t(len(data)), raw)
	})
}

func adopt(open func(**C.kolt_help_file) C.kolt_help_status) (*File, error) {
	var raw *C.kolt_help_file
	err := call(func() C.kolt_help_status { return open(&raw) },
		func() *C.char { return C.kolt_help_file_error(raw) })
	if err != nil {
		C.kolt_help_file_free(raw)
		return nil, err
	}
	file := &File{raw: raw}
	runtime.SetFinalizer(file, func(file *File) { file.Close() })
	return file, nil
}

// Close frees the file once the calls that other goroutines are making on
// it have returned. Topics already read stay usable. Closing twice is
// harmless.
func (f *File) Close() error {
	f.mu.Lock()
	defer f.mu.Unlock()
	if f.raw != nil {
		C.kolt_help_file_free(f.raw)
		f.raw = nil
		runtime.SetFinalizer(f, nil)
	}
	return nil
}

// use runs body with the handle, which Close does not free meanwhile.
func (f *File) use(body func(raw *C.kolt_help_file) error) error {
	f.mu.RLock()
	defer f.mu.RUnlock()
	if f.raw == nil {
		return ErrClosed
	}
	return body(f.raw)
}

func (f *File) call(raw *C.kolt_help_file, do func() C.kolt_help_status) error {
	return call(do, func() *C.char { return C.kolt_help_file_error(raw) })
}

// ContextNumbers is every context number of the index, ascending.
func (f *File) ContextNumbers() ([]uint16, error) {
	var numbers []uint16
	err := f.use(func(raw *C.kolt_help_file) error {
		var first *C.uint16_t
		var count C.size_t
		if err := f.call(raw, func() C.kolt_help_status {
			return C.kolt_help_file_context_numbers(raw, &first, &count)
		}); err != nil {
			return err
		}
		numbers = copyNumbers(first, count)
		return nil
	})
	return numbers, err
}

// Topic is the topic that the context number leads to.
func (f *File) Topic(context uint16) (*Topic, error) {
	return f.topic(func(raw *C.kolt_help_file, topic **C.kolt_help_topic) C.kolt_help_status {
		return C.kolt_help_find_topic(raw, C.uint16_t(context), topic)
	})
}

// TopicAt is the topic whose record begins at the file position.
func (f *File) TopicAt(position int32) (*Topic, error) {
	return f.topic(func(raw *C.kolt_help_file, topic **C.kolt_help_topic) C.kolt_help_status {
		return C.kolt_help_topic_at(raw, C.int32_t(position), topic)
	})
}

func (f *File) topic(find func(*C.kolt_help_file, **C.kolt_help_topic) C.kolt_help_status) (*Topic, error) {
	var handle *C.kolt_help_topic
	err := f.use(func(raw *C.kolt_help_file) error {
		return f.call(raw, func() C.kolt_help_status { return find(raw, &handle) })
	})
	if err != nil {
		return nil, err
	}
	return newTopic(f, handle)
}

// Topics walks the topics in file order: it calls yield with each topic,
// or with the error of the first one that cannot be read, until yield
// returns false. With Go 1.23 or later it is a range function:
//
//	for topic, err := range file.Topics() { ... }
//
// and before, a call: file.Topics()(func(topic *Topic, err error) bool { ... }).
func (f *File) Topics() func(yield func(*Topic, error) bool) {
	return func(yield func(*Topic, error) bool) {
		var first, end C.int32_t
		err := f.use(func(raw *C.kolt_help_file) error {
			return f.call(raw, func() C.kolt_help_status {
				return C.kolt_help_file_topic_range(raw, &first, &end)
			})
		})
		if err != nil {
			yield(nil, err)
			return
		}
		for at := int32(first); at < int32(end); {
			topic, err := f.TopicAt(at)
			if !yield(topic, err) || err != nil || topic.End <= at {
				return
			}
			at = topic.End
		}
	}
}

func copyNumbers(first *C.uint16_t, count C.size_t) []uint16 {
	numbers := make([]uint16, int(count))
	if count > 0 {
		copy(numbers, unsafe.Slice((*uint16)(unsafe.Pointer(first)), int(count)))
	}
	return numbers
}
