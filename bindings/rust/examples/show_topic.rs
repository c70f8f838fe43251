// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
//! show_topic HELP-FILE NUMBER: prints the topic that the context number
//! leads to, laid out at the terminal's width, then follows its first
//! cross-reference that leads somewhere and prints that topic too.
//!
//! The width is the terminal's when standard output is one, else COLUMNS,
//! else 80.

use std::os::raw::{c_int, c_ulong, c_ushort};
use std::process::ExitCode;

use kolt_help::{HelpFile, Topic};

#[repr(C)]
struct WindowSize {
    rows: c_ushort,
    columns: c_ushort,
    x_pixels: c_ushort,
    y_pixels: c_ushort,
}

extern "C" {
    fn ioctl(fd: c_int, request: c_ulong, ...) -> c_int;
}

const TIOCGWINSZ: c_ulong = 0x5413;

fn terminal_width() -> usize {
    let mut size = WindowSize { rows: 0, columns: 0, x_pixels: 0, y_pixels: 0 };
    // SAFETY: TIOCGWINSZ fills a struct winsize, which WindowSize is.
    if unsafe { ioctl(1, TIOCGWINSZ, &mut size as *mut WindowSize) } == 0 && size.columns > 0 {
        return size.columns as usize;
    }
    std::env::var("COLUMNS").ok().and_then(|c| c.parse().ok()).filter(|&c| c > 0).unwrap_or(80)
}

fn print(topic: &Topic<'_>, width: usize) -> Result<Option<(String, u16)>, kolt_help::Error> {
    let layout = topic.layout(width)?;
    for line in layout.lines() {
        println!("{}", line);
    }
    let first = layout.cross_references().iter().find(|r| r.target.is_some());
    Ok(first.map(|r| (layout.shown(r), r.target.unwrap_or_default())))
}

fn run(path: &str, number: u16) -> Result<(), kolt_help::Error> {
    let help = HelpFile::open(path)?;
    let width = terminal_width();
    if let Some((shown, target)) = print(&help.topic(number)?, width)? {
        println!();
        println!("[{}] leads to topic {}:", shown, target);
        print(&help.topic(target)?, width)?;
    }
    Ok(())
}

fn main() -> ExitCode {
    let arguments: Vec<String> = std::env::args().collect();
    let number = arguments.get(2).and_then(|n| n.parse::<u16>().ok());
    let (path, number) = match (arguments.len(), number) {
        (3, Some(number)) => (&arguments[1], number),
        _ => {
            eprintln!("usage: show_topic HELP-FILE NUMBER");
            return ExitCode::from(2);
        }
    };
    match run(path, number) {
        Ok(()) => ExitCode::SUCCESS,
        Err(error) => {
            eprintln!("show_topic: {}", error);
            ExitCode::from(1)
        }
    }
}
