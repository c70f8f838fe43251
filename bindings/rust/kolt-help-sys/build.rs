// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
//! Links libkolt-help as `pkg-config --libs kolt-help` says: the program
//! named by PKG_CONFIG (pkg-config if unset) is run and its output turned
//! into Cargo's link instructions. PKG_CONFIG_PATH finds a kolt installed
//! under a prefix of one's own.

use std::env;
use std::path::Path;
use std::process::Command;

fn main() {
    println!("cargo:rerun-if-env-changed=PKG_CONFIG");
    println!("cargo:rerun-if-env-changed=PKG_CONFIG_PATH");
    let program = env::var("PKG_CONFIG").unwrap_or_else(|_| "pkg-config".to_string());
    let output = match Command::new(&program).args(["--libs", "kolt-help"]).output() {
        Ok(output) => output,
        Err(error) => fail(&format!("cannot run {}: {}", program, error)),
    };
    if !output.status.success() {
        fail(&format!(
            "{} --libs kolt-help failed: {}",
            program,
            String::from_utf8_lossy(&output.stderr).trim()
        ));
    }
    for flag in String::from_utf8_lossy(&output.stdout).split_whitespace() {
        link(flag);
    }
}

fn link(flag: &str) {
    if let Some(folder) = flag.strip_prefix("-L") {
        println!("cargo:rustc-link-search=native={}", folder);
    } else if let Some(name) = flag.strip_prefix("-l") {
        println!("cargo:rustc-link-lib={}", name);
    } else if flag.ends_with(".a") {
        // An archive named by its path, as kolt-help.pc names libkolt-help.a.
        let path = Path::new(flag);
        let folder = path.parent().unwrap_or_else(|| Path::new("."));
        let file = path.file_name().and_then(|name| name.to_str()).unwrap_or("");
        let name = file.strip_prefix("lib").unwrap_or(file).trim_end_matches(".a");
        println!("cargo:rustc-link-search=native={}", folder.display());
        println!("cargo:rustc-link-lib=static={}", name);
        println!("cargo:rerun-if-changed={}", flag);
    } else if flag.starts_with("-pthread") {
        println!("cargo:rustc-link-lib=pthread");
    } else {
        println!("cargo:rustc-link-arg={}", flag);
    }
}

fn fail(message: &str) -> ! {
    eprintln!("kolt-help-sys: {}", message);
    eprintln!("kolt-help-sys: install libkolt-help-dev, or set PKG_CONFIG_PATH to the folder of kolt-help.pc");
    std::process::exit(1);
}
