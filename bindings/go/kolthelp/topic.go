// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers

package kolthelp

/*
#include <kolt/help.h>
*/
import "C"

import (
	"fmt"
	"runtime"
	"unsafe"
)

// Paragraph is a paragraph of a topic.
type Paragraph struct {
	Wrapped bool   // joined lines to re-flow to the window; else keep the lines
	Text    []byte // as stored: each line ends in a blank (wrapped) or a CR
}

// CrossReference marks Length bytes of the topic's Text from Offset
// (counted from 1). Target is the context number it leads to, and
// UnresolvedTarget where Resolved is false.
type CrossReference struct {
	Offset   int32
	Length   uint32
	Target   uint16
	Resolved bool
}

// Topic is one topic, read whole when it was found.
type Topic struct {
	file *File // keeps the file reachable while its topics are
	raw  *C.kolt_help_topic

	Position        int32    // where the topic's record begins
	End             int32    // where the next record begins
	ContextNumbers  []uint16 // ascending; none for a topic that only the walk reaches
	Text            []byte   // all paragraphs' text: what offsets count in
	Paragraphs      []Paragraph
	CrossReferences []CrossReference
}

func newTopic(file *File, raw *C.kolt_help_topic) (*Topic, error) {
	t := &Topic{file: file, raw: raw}
	runtime.SetFinalizer(t, func(t *Topic) { C.kolt_help_topic_free(t.raw) })
	defer runtime.KeepAlive(t)
	var position, end C.int32_t
	if err := t.call(func() C.kolt_help_status { return C.kolt_help_topic_position(raw, &position, &end) }); err != nil {
		return nil, err
	}
	t.Position, t.End = int32(position), int32(end)
	var numbers *C.uint16_t
	var count C.size_t
	if err := t.call(func() C.kolt_help_status { return C.kolt_help_topic_context_numbers(raw, &numbers, &count) }); err != nil {
		return nil, err
	}
	t.ContextNumbers = copyNumbers(numbers, count)
	var text *C.char
	var length C.size_t
	if err := t.call(func() C.kolt_help_status { return C.kolt_help_topic_text(raw, &text, &length) }); err != nil {
		return nil, err
	}
	t.Text = C.GoBytes(unsafe.Pointer(text), C.int(length))
	if err := t.readParagraphs(); err != nil {
		return nil, err
	}
	return t, t.readCrossReferences()
}

func (t *Topic) call(do func() C.kolt_help_status) error {
	return call(do, func() *C.char { return C.kolt_help_topic_error(t.raw) })
}

func (t *Topic) readParagraphs() error {
	var count C.size_t
	if err := t.call(func() C.kolt_help_status { return C.kolt_help_topic_paragraph_count(t.raw, &count) }); err != nil {
		return err
	}
	for i := C.size_t(0); i < count; i++ {
		paragraph := C.kolt_help_paragraph{size: C.sizeof_kolt_help_paragraph}
		if err := t.call(func() C.kolt_help_status { return C.kolt_help_topic_paragraph(t.raw, i, &paragraph) }); err != nil {
			return err
		}
		t.Paragraphs = append(t.Paragraphs, Paragraph{
			Wrapped: paragraph.wrapped != 0,
			Text:    C.GoBytes(unsafe.Pointer(paragraph.text), C.int(paragraph.length)),
		})
	}
	return nil
}

func (t *Topic) readCrossReferences() error {
	var count C.size_t
	if err := t.call(func() C.kolt_help_status { return C.kolt_help_topic_cross_reference_count(t.raw, &count) }); err != nil {
		return err
	}
	for i := C.size_t(0); i < count; i++ {
		reference := C.kolt_help_cross_reference{size: C.sizeof_kolt_help_cross_reference}
		if err := t.call(func() C.kolt_help_status { return C.kolt_help_topic_cross_reference(t.raw, i, &reference) }); err != nil {
			return err
		}
		t.CrossReferences = append(t.CrossReferences, CrossReference{
			Offset:   int32(reference.offset),
			Length:   uint32(reference.length),
			Target:   uint16(reference.target),
			Resolved: reference.resolved != 0,
		})
	}
	return nil
}

// Shown is the bytes of the topic's Text that the cross-reference marks;
// false where a damaged file's offset and length lie outside the text.
func (t *Topic) Shown(reference CrossReference) ([]byte, bool) {
	start := int64(reference.Offset) - 1
	end := start + int64(reference.Length)
	if start < 0 || end > int64(len(t.Text)) {
		return nil, false
	}
	return t.Text[start:end], true
}

// Span is where (part of) a cross-reference shows on one line of a layout:
// screen columns FirstColumn up to EndColumn, and bytes FirstByte up to
// EndByte of the line's text.
type Span struct {
	Line                   int
	FirstColumn, EndColumn int
	FirstByte, EndByte     int
}

// LaidOutReference is a cross-reference that shows in a layout: Index in
// the topic's CrossReferences, its target, and the lines it shows on.
type LaidOutReference struct {
	Index    int
	Target   uint16
	Resolved bool
	Spans    []Span
}

// Layout is a topic's text laid out at a width.
type Layout struct {
	Width           int
	Lines           []string           // UTF-8
	CrossReferences []LaidOutReference // those that show, in text order
}

// Shown is the text that a laid-out cross-reference shows, its spans joined.
func (l *Layout) Shown(reference LaidOutReference) string {
	shown := ""
	for _, span := range reference.Spans {
		if span.Line < len(l.Lines) && span.EndByte <= len(l.Lines[span.Line]) {
			shown += l.Lines[span.Line][span.FirstByte:span.EndByte]
		}
	}
	return shown
}

// Layout lays the text out as kolt's viewer does in a window of width
// columns, 1 to 32767.
func (t *Topic) Layout(width int) (*Layout, error) {
	defer runtime.KeepAlive(t)
	if width < 0 {
		return nil, &Error{StatusInvalidArgument, fmt.Sprintf("The width must be from 1 to 32767 columns, not %d.", width)}
	}
	var raw *C.kolt_help_layout
	if err := t.call(func() C.kolt_help_status { return C.kolt_help_topic_layout(t.raw, C.size_t(width), &raw) }); err != nil {
		return nil, err
	}
	defer C.kolt_help_layout_free(raw)
	return readLayout(raw, width)
}

func readLayout(raw *C.kolt_help_layout, width int) (*Layout, error) {
	check := func(do func() C.kolt_help_status) error {
		return call(do, func() *C.char { return C.kolt_help_layout_error(raw) })
	}
	layout := &Layout{Width: width}
	var count C.size_t
	if err := check(func() C.kolt_help_status { return C.kolt_help_layout_line_count(raw, &count) }); err != nil {
		return nil, err
	}
	for i := C.size_t(0); i < count; i++ {
		var text *C.char
		var length C.size_t
		if err := check(func() C.kolt_help_status { return C.kolt_help_layout_line(raw, i, &text, &length) }); err != nil {
			return nil, err
		}
		layout.Lines = append(layout.Lines, C.GoStringN(text, C.int(length)))
	}
	if err := check(func() C.kolt_help_status { return C.kolt_help_layout_reference_count(raw, &count) }); err != nil {
		return nil, err
	}
	for i := C.size_t(0); i < count; i++ {
		reference := C.kolt_help_laid_out_reference{size: C.sizeof_kolt_help_laid_out_reference}
		if err := check(func() C.kolt_help_status { return C.kolt_help_layout_reference(raw, i, &reference) }); err != nil {
			return nil, err
		}
		laidOut := LaidOutReference{Index: int(reference.index), Target: uint16(reference.target), Resolved: reference.resolved != 0}
		for s := C.size_t(0); s < reference.span_count; s++ {
			span := C.kolt_help_span{size: C.sizeof_kolt_help_span}
			if err := check(func() C.kolt_help_status { return C.kolt_help_layout_span(raw, i, s, &span) }); err != nil {
				return nil, err
			}
			laidOut.Spans = append(laidOut.Spans, Span{int(span.line), int(span.first_column), int(span.end_column), int(span.first_byte), int(span.end_byte)})
		}
		layout.CrossReferences = append(layout.CrossReferences, laidOut)
	}
	return layout, nil
}
