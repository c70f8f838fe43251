// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers

package kolthelp_test

import (
	"errors"
	"fmt"
	"os"
	"path/filepath"
	"sort"
	"strings"
	"sync"
	"testing"

	"kolt/bindings/go/kolthelp"
)

// The help files of KOLT_BINDING_EXPECTED, each with FILE.expected: what
// kolt-dump --json says of it, in the lines that describe writes.
func helpFiles(t *testing.T) []string {
	folder := os.Getenv("KOLT_BINDING_EXPECTED")
	if folder == "" {
		t.Fatal("KOLT_BINDING_EXPECTED names the folder of the help files")
	}
	files, err := filepath.Glob(filepath.Join(folder, "*.hlp"))
	if err != nil || len(files) < 3 {
		t.Fatalf("too few help files in %s: %v %v", folder, files, err)
	}
	sort.Strings(files)
	return files
}

func showcase(t *testing.T) []byte {
	data, err := os.ReadFile(filepath.Join(os.Getenv("KOLT_BINDING_EXPECTED"), "showcase.hlp"))
	if err != nil {
		t.Fatal(err)
	}
	return data
}

func describe(t *testing.T, file *kolthelp.File) string {
	var out strings.Builder
	numbers, err := file.ContextNumbers()
	if err != nil {
		t.Fatal(err)
	}
	fmt.Fprintf(&out, "contexts %s\n", strings.Trim(fmt.Sprint(numbers), "[]"))
	file.Topics()(func(topic *kolthelp.Topic, err error) bool {
		if err != nil {
			t.Fatal(err)
		}
		contexts := strings.ReplaceAll(strings.Trim(fmt.Sprint(topic.ContextNumbers), "[]"), " ", ",")
		if contexts == "" {
			contexts = "-"
		}
		fmt.Fprintf(&out, "topic %d %d %s\n", topic.Position, topic.End, contexts)
		var joined []byte
		for _, paragraph := range topic.Paragraphs {
			wrapped := 0
			if paragraph.Wrapped {
				wrapped = 1
			}
			fmt.Fprintf(&out, "paragraph %d %x\n", wrapped, paragraph.Text)
			joined = append(joined, paragraph.Text...)
		}
		if string(joined) != string(topic.Text) {
			t.Errorf("topic %d: the text is not its paragraphs'", topic.Position)
		}
		for _, reference := range topic.CrossReferences {
			resolved := 0
			if reference.Resolved {
				resolved = 1
			}
			fmt.Fprintf(&out, "reference %d %d %d %d\n", reference.Offset, reference.Length, reference.Target, resolved)
		}
		return true
	})
	return out.String()
}

func TestEveryTopicAgreesWithKoltDump(t *testing.T) {
	for _, path := range helpFiles(t) {
		expected, err := os.ReadFile(strings.TrimSuffix(path, ".hlp") + ".expected")
		if err != nil {
			t.Fatal(err)
		}
		file, err := kolthelp.Open(path)
		if err != nil {
			t.Fatal(err)
		}
		if got := describe(t, file); got != string(expected) {
			t.Errorf("%s:\n%s\nkolt-dump:\n%s", path, got, expected)
		}
		data, _ := os.ReadFile(path)
		fromBytes, err := kolthelp.FromBytes(data)
		if err != nil {
			t.Fatal(err)
		}
		if got := describe(t, fromBytes); got != string(expected) {
			t.Errorf("%s from its bytes:\n%s", path, got)
		}
		file.Close()
		fromBytes.Close()
	}
}

func TestLayoutAsTheViewerLaysItOut(t *testing.T) {
	file, err := kolthelp.FromBytes(showcase(t))
	if err != nil {
		t.Fatal(err)
	}
	defer file.Close()
	topic, err := file.Topic(20)
	if err != nil {
		t.Fatal(err)
	}
	layout, err := topic.Layout(30)
	if err != nil {
		t.Fatal(err)
	}
	if layout.Lines[0] != "Welcome. See the details," || len(layout.Lines) != 9 {
		t.Errorf("lines %q", layout.Lines)
	}
	var shown []string
	for _, reference := range layout.CrossReferences {
		shown = append(shown, layout.Shown(reference))
	}
	if fmt.Sprint(shown) != "[the details Missing the index Cascade]" {
		t.Errorf("shown %q", shown)
	}
	if marked, ok := topic.Shown(topic.CrossReferences[0]); !ok || string(marked) != "the\xffdetails" {
		t.Errorf("marked %q", marked)
	}
}

func TestWhatIsNotThereIsAnErrorWithItsMessage(t *testing.T) {
	file, err := kolthelp.FromBytes(showcase(t))
	if err != nil {
		t.Fatal(err)
	}
	topic, _ := file.Topic(20)
	attempt := func(f func() error) error { return f() }
	cases := []struct {
		err     error
		kind    error
		message string
	}{
		{attempt(func() error { _, e := file.Topic(7); return e }), kolthelp.ErrNoSuchTopic, "No topic has the context number 7."},
		{attempt(func() error { _, e := file.TopicAt(13); return e }), kolthelp.ErrDamaged, ""},
		{attempt(func() error { _, e := topic.Layout(0); return e }), kolthelp.ErrInvalidArgument, "The width must be from 1 to 32767 columns, not 0."},
		{attempt(func() error { _, e := topic.Layout(-1); return e }), kolthelp.ErrInvalidArgument, "The width must be from 1 to 32767 columns, not -1."},
		{attempt(func() error { _, e := kolthelp.FromBytes(nil); return e }), kolthelp.ErrNotHelpFile, "Not a help file."},
		{attempt(func() error { _, e := kolthelp.Open("/nonexistent/missing.hlp"); return e }), kolthelp.ErrCannotOpen, "Could not open the help file."},
		{attempt(func() error { _, e := kolthelp.Open("a\x00b"); return e }), kolthelp.ErrInvalidArgument, "The path holds a NUL byte."},
		{attempt(func() error { file.Close(); _, e := file.Topic(20); return e }), kolthelp.ErrClosed, "The help file is closed."},
	}
	for i, c := range cases {
		if !errors.Is(c.err, c.kind) {
			t.Errorf("case %d: %v is not %v", i, c.err, c.kind)
		}
		if c.message != "" && (c.err == nil || c.err.Error() != c.message) {
			t.Errorf("case %d: message %v", i, c.err)
		}
	}
	// The topic stays usable after its file was closed.
	if layout, err := topic.Layout(80); err != nil || len(layout.Lines) == 0 {
		t.Errorf("a topic after Close: %v", err)
	}
}

func readAll(t *testing.T, data []byte) {
	file, err := kolthelp.FromBytes(data)
	if err != nil {
		var failure *kolthelp.Error
		if !errors.As(err, &failure) || failure.Message == "" {
			t.Fatalf("an error without a message: %v", err)
		}
		return
	}
	defer file.Close()
	numbers, _ := file.ContextNumbers()
	for _, number := range numbers {
		if topic, err := file.Topic(number); err == nil {
			topic.Layout(1)
		}
	}
	walked := 0
	file.Topics()(func(topic *kolthelp.Topic, err error) bool {
		walked++
		if err == nil {
			for _, reference := range topic.CrossReferences {
				topic.Shown(reference)
			}
			if layout, err := topic.Layout(17); err == nil {
				for _, reference := range layout.CrossReferences {
					layout.Shown(reference)
				}
			}
		}
		return walked < 1000
	})
}

func TestDamagedFilesGiveErrorsNotCrashes(t *testing.T) {
	for _, path := range helpFiles(t) {
		good, _ := os.ReadFile(path)
		limit := len(good)
		if limit > 1024 {
			limit = 1024
		}
		for length := 0; length < limit; length++ {
			readAll(t, good[:length])
		}
		for at := 0; at < limit; at++ {
			for _, value := range []byte{0x00, 0xFF, good[at] + 1} {
				damaged := append([]byte(nil), good...)
				damaged[at] = value
				readAll(t, damaged)
			}
		}
	}
}

func TestGoroutinesShareAFileAndCloseWaitsForThem(t *testing.T) {
	file, err := kolthelp.FromBytes(showcase(t))
	if err != nil {
		t.Fatal(err)
	}
	var wg sync.WaitGroup
	errs := make(chan error, 8)
	for g := 0; g < 8; g++ {
		wg.Add(1)
		go func(g int) {
			defer wg.Done()
			for round := 0; ; round++ {
				missing := uint16(100 + g*1000 + round%1000)
				_, err := file.Topic(missing)
				if errors.Is(err, kolthelp.ErrClosed) {
					errs <- nil
					return
				}
				if err == nil || err.Error() != fmt.Sprintf("No topic has the context number %d.", missing) {
					errs <- fmt.Errorf("goroutine %d: %v", g, err)
					return
				}
				topic, err := file.Topic(21)
				if errors.Is(err, kolthelp.ErrClosed) {
					errs <- nil
					return
				}
				if err != nil || len(topic.Text) != 126 {
					errs <- fmt.Errorf("goroutine %d: topic 21: %v", g, err)
					return
				}
			}
		}(g)
	}
	for i := 0; i < 200; i++ {
		if _, err := file.Topic(20); err != nil {
			t.Fatal(err)
		}
	}
	file.Close()
	wg.Wait()
	close(errs)
	for err := range errs {
		if err != nil {
			t.Error(err)
		}
	}
}

func TestTheLibraryVersion(t *testing.T) {
	if kolthelp.LibraryVersion() != "1.2.0" {
		t.Errorf("version %q", kolthelp.LibraryVersion())
	}
}

func TestWideAndMultibyteCharactersTakeTheirColumnsAndBytes(t *testing.T) {
	file, err := kolthelp.Open(filepath.Join(os.Getenv("KOLT_BINDING_EXPECTED"), "wide.hlp"))
	if err != nil {
		t.Fatal(err)
	}
	defer file.Close()
	topic, err := file.Topic(5)
	if err != nil {
		t.Fatal(err)
	}
	layout, err := topic.Layout(40)
	if err != nil {
		t.Fatal(err)
	}
	if fmt.Sprintf("%q", layout.Lines) != `["日本 漢字 and café naïve."]` {
		t.Errorf("lines %q", layout.Lines)
	}
	var spans []kolthelp.Span
	var shown []string
	for _, reference := range layout.CrossReferences {
		spans = append(spans, reference.Spans[0])
		shown = append(shown, layout.Shown(reference))
	}
	if fmt.Sprint(spans) != "[{0 5 9 7 13} {0 19 24 24 30}]" || fmt.Sprintf("%q", shown) != `["漢字" "naïve"]` {
		t.Errorf("spans %v, shown %q", spans, shown)
	}
	narrow, err := topic.Layout(3)
	if err != nil || fmt.Sprintf("%q", narrow.Lines[:3]) != `["日" "本" "漢"]` {
		t.Errorf("at 3 columns: %q %v", narrow.Lines, err)
	}
}
