// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers

// show_topic HELP-FILE NUMBER prints the topic that the context number
// leads to, laid out at the terminal's width, then follows its first
// cross-reference that leads somewhere and prints that topic too.
//
// The width is the terminal's when standard output is one, else COLUMNS,
// else 80.
package main

import (
	"fmt"
	"os"
	"strconv"
	"syscall"
	"unsafe"

	"kolt/bindings/go/kolthelp"
)

func terminalWidth() int {
	var size struct{ rows, columns, xPixels, yPixels uint16 }
	_, _, failed := syscall.Syscall(syscall.SYS_IOCTL, uintptr(syscall.Stdout),
		uintptr(syscall.TIOCGWINSZ), uintptr(unsafe.Pointer(&size)))
	if failed == 0 && size.columns > 0 {
		return int(size.columns)
	}
	if columns, err := strconv.Atoi(os.Getenv("COLUMNS")); err == nil && columns > 0 {
		return columns
	}
	return 80
}

// show prints the topic's lines and gives its first cross-reference that
// leads somewhere, if any.
func show(topic *kolthelp.Topic, width int) (*kolthelp.LaidOutReference, string, error) {
	layout, err := topic.Layout(width)
	if err != nil {
		return nil, "", err
	}
	for _, line := range layout.Lines {
		fmt.Println(line)
	}
	for _, reference := range layout.CrossReferences {
		if reference.Resolved {
			return &reference, layout.Shown(reference), nil
		}
	}
	return nil, "", nil
}

func run(path string, number uint16) error {
	file, err := kolthelp.Open(path)
	if err != nil {
		return err
	}
	defer file.Close()
	topic, err := file.Topic(number)
	if err != nil {
		return err
	}
	width := terminalWidth()
	reference, shown, err := show(topic, width)
	if err != nil || reference == nil {
		return err
	}
	fmt.Printf("\n[%s] leads to topic %d:\n", shown, reference.Target)
	next, err := file.Topic(reference.Target)
	if err != nil {
		return err
	}
	_, _, err = show(next, width)
	return err
}

func main() {
	var number uint64
	var err error
	if len(os.Args) == 3 {
		number, err = strconv.ParseUint(os.Args[2], 10, 16)
	}
	if len(os.Args) != 3 || err != nil {
		fmt.Fprintln(os.Stderr, "usage: show_topic HELP-FILE NUMBER")
		os.Exit(2)
	}
	if err := run(os.Args[1], uint16(number)); err != nil {
		fmt.Fprintf(os.Stderr, "show_topic: %v\n", err)
		os.Exit(1)
	}
}
