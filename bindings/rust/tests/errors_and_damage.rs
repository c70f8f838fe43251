// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
//! What is not there gives an error with the library's message, and damaged
//! help files (every truncation and thousands of changed bytes of each help
//! file of KOLT_BINDING_EXPECTED) give errors, never a panic.

use std::fs;

use kolt_help::{HelpFile, Status};

fn showcase() -> Vec<u8> {
    let folder = std::env::var("KOLT_BINDING_EXPECTED").unwrap();
    fs::read(format!("{}/showcase.hlp", folder)).unwrap()
}

#[test]
fn what_is_not_there_is_an_error_with_its_message() {
    let help = HelpFile::from_bytes(&showcase()).unwrap();
    let cases: Vec<(Result<(), kolt_help::Error>, Status, &str)> = vec![
        (help.topic(7).map(drop), Status::NoSuchTopic, "No topic has the context number 7."),
        (help.topic_at(13).map(drop), Status::Damaged, ""),
        (help.topic(20).unwrap().layout(0).map(drop), Status::InvalidArgument,
         "The width must be from 1 to 32767 columns, not 0."),
        (help.topic(20).unwrap().layout(32768).map(drop), Status::InvalidArgument,
         "The width must be from 1 to 32767 columns, not 32768."),
        (HelpFile::from_bytes(b"").map(drop), Status::NotHelpFile, "Not a help file."),
        (HelpFile::open("/nonexistent/missing.hlp").map(drop), Status::CannotOpen, "Could not open the help file."),
        (HelpFile::open("a\0b.hlp").map(drop), Status::InvalidArgument, "The path holds a NUL byte."),
    ];
    for (result, status, message) in cases {
        let error = result.unwrap_err();
        assert_eq!(error.status(), status, "{}", error);
        if !message.is_empty() {
            assert_eq!(error.to_string(), message);
        }
        let as_dyn: &dyn std::error::Error = &error;
        assert_eq!(as_dyn.to_string(), error.message());
    }
}

fn read_all(bytes: &[u8]) {
    let help = match HelpFile::from_bytes(bytes) {
        Ok(help) => help,
        Err(error) => {
            assert!(!error.message().is_empty());
            return;
        }
    };
    if let Ok(numbers) = help.context_numbers() {
        for &number in numbers {
            if let Ok(topic) = help.topic(number) {
                let _ = topic.layout(1);
            }
        }
    }
    for topic in help.topics().take(1000) {
        match topic {
            Ok(topic) => {
                for reference in topic.cross_references() {
                    let _ = reference.shown();
                }
                let layout = topic.layout(17).unwrap();
                for laid_out in layout.cross_references() {
                    let _ = layout.shown(laid_out);
                }
            }
            Err(error) => assert!(!error.message().is_empty()),
        }
    }
}

#[test]
fn damaged_files_give_errors_not_panics() {
    let folder = std::env::var("KOLT_BINDING_EXPECTED").unwrap();
    for entry in fs::read_dir(folder).unwrap() {
        let path = entry.unwrap().path();
        if path.extension().map_or(true, |e| e != "hlp") {
            continue;
        }
        let good = fs::read(&path).unwrap();
        let limit = good.len().min(2048);
        for length in 0..limit {
            read_all(&good[..length]);
        }
        for at in 0..limit {
            for value in [0x00u8, 0xFF, good[at].wrapping_add(1), 0x7F] {
                let mut damaged = good.clone();
                damaged[at] = value;
                read_all(&damaged);
            }
        }
    }
}
