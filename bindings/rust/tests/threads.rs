// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
//! One HelpFile, and one Topic, shared by threads, as Send and Sync allow:
//! each thread reads and fails on its own and gets its own messages.

use std::sync::Arc;
use std::thread;

use kolt_help::HelpFile;

fn showcase() -> Vec<u8> {
    let folder = std::env::var("KOLT_BINDING_EXPECTED").unwrap();
    std::fs::read(format!("{}/showcase.hlp", folder)).unwrap()
}

#[test]
fn threads_share_a_help_file_and_a_topic() {
    let help = HelpFile::from_bytes(&showcase()).unwrap();
    let shared = help.topic(20).unwrap();
    let expected = shared.layout(30).unwrap();
    thread::scope(|scope| {
        for thread in 0..8u16 {
            let (help, shared, expected) = (&help, &shared, &expected);
            scope.spawn(move || {
                for round in 0..50u16 {
                    let positions: Vec<i32> = help.topics().map(|t| t.unwrap().position()).collect();
                    assert_eq!(positions, [12, 69, 268, 413]);
                    assert_eq!(&shared.layout(30).unwrap(), expected);
                    let missing = 100 + thread * 100 + round;
                    let error = help.topic(missing).unwrap_err();
                    assert_eq!(error.to_string(), format!("No topic has the context number {}.", missing));
                }
            });
        }
    });
}

#[test]
fn a_help_file_in_an_arc_outlives_the_thread_that_opened_it() {
    let help = Arc::new(HelpFile::from_bytes(&showcase()).unwrap());
    let workers: Vec<_> = (0..4)
        .map(|_| {
            let help = Arc::clone(&help);
            thread::spawn(move || help.topic(21).unwrap().text().len())
        })
        .collect();
    drop(help);
    for worker in workers {
        assert_eq!(worker.join().unwrap(), 126);
    }
}
